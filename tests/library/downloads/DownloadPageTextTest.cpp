/*
 * Checks the wording of a download row and the effects of the download settings dialog. The row
 * tests hand built tasks to downloadTaskRow, which takes a stored row and, if there is one, the
 * task in progress, and compare the returned text. The dialog tests pass it the fixture's
 * transform section, so what a test writes there shows in the dialog, and a choice made in the
 * dialog is read back from there. The start test goes one step further, to the queue rows, the
 * returned outcome and the event sent to the worker.
 */
#include "library/downloads/DownloadPageRows.h"
#include "library/downloads/DownloadQuality.h"
#include "library/downloads/DownloadSettingsDialog.h"

#include "core/storage/CachePaths.h"
#include "core/text/Localization.h"

#include "DownloadFixture.h"

using namespace vantelo;
using namespace vantelo::test;

namespace {

// The title is derived from the id, so "a" gives "Title a". With both byte counts left at 0, a
// downloading task is in the state that the row shows as transcoding.
DownloadTask taskOf(const QString& id, DownloadStatus status, qint64 received = 0, qint64 total = 0)
{
    DownloadTask task;
    task.id = id;
    task.title = QStringLiteral("Title ") + id;
    task.status = status;
    task.downloadedBytes = received;
    task.totalBytes = total;
    return task;
}

// `row` is the task as listed and `current` the one in progress, or nullopt when there is none.
// `name` becomes the test name's suffix, so gtest needs it to be unique and free of spaces and
// punctuation.
struct RowCase {
    const char* name;
    DownloadTask row;
    std::optional<DownloadTask> current;
    QString statusText;
};

class DownloadRowText : public ::testing::TestWithParam<RowCase> {};

TEST_P(DownloadRowText, ShowsTheCurrentTasksProgressOnItsRowOnly)
{
    // The index counts from 0 and the shown number from 1, so 4 must give 5.
    const DownloadTaskRowText row = downloadTaskRow(4, GetParam().row, GetParam().current);
    EXPECT_EQ(row.number, 5);
    EXPECT_EQ(row.title, GetParam().row.title);
    EXPECT_EQ(row.statusText, GetParam().statusText);
}

// The ids decide whether the progress applies: in NotCurrent the task in progress is "b" at 5 of
// 10, yet row "a" stays at plain "Paused". Where the ids match, the row itself is pending, so a
// text such as "Failed" can only come from the current task. Quarter is 2500 / 10000 = 25.00%.
// NoLength has total -1, so bytes replace the percentage, in units of 1000: 1500 is 1.50 KB, where
// 1024 would give 1.46.
INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadRowText,
    ::testing::Values(
        RowCase{"NotCurrent", taskOf("a", DownloadStatus::paused), taskOf("b", DownloadStatus::downloading, 5, 10),
                "Paused"},
        RowCase{"NoCurrentTask", taskOf("a", DownloadStatus::failed), std::nullopt, "Failed"},
        RowCase{"Transcoding", taskOf("a", DownloadStatus::pending), taskOf("a", DownloadStatus::downloading, 0, 0),
                "Server is transcoding..."},
        RowCase{"Quarter", taskOf("a", DownloadStatus::pending),
                taskOf("a", DownloadStatus::downloading, 2500, 10000), "Downloading 25.00%"},
        RowCase{"NoLength", taskOf("a", DownloadStatus::pending), taskOf("a", DownloadStatus::downloading, 1500, -1),
                "Downloading 1.50 KB"},
        // Nothing to divide by: the label alone.
        RowCase{"FailedBeforeAnyByte", taskOf("a", DownloadStatus::pending), taskOf("a", DownloadStatus::failed, 0, 0),
                "Failed"},
        RowCase{"FailedMidway", taskOf("a", DownloadStatus::pending), taskOf("a", DownloadStatus::failed, 1, 4),
                "Failed 25.00%"}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

TEST(DownloadStatusLabel, FollowsTheInterfaceLanguage)
{
    Localization& l10n = Localization::instance();
    // Setting the source is followed by refresh() before any label is read. The checks are EXPECT,
    // not ASSERT, so a failure still reaches the lines below that restore the language.
    l10n.setLanguageSource([] { return AppLanguage::zhCn; });
    l10n.refresh();
    EXPECT_EQ(downloadTaskStatusLabel(DownloadStatus::downloading), QStringLiteral("正在下载"));
    // Downloading with 0 of 0 bytes picks the transcoding text instead of the downloading label
    // above.
    EXPECT_EQ(downloadTaskRow(0, taskOf("a", DownloadStatus::pending), taskOf("a", DownloadStatus::downloading)).statusText,
              QStringLiteral("服务端转码中……"));
    EXPECT_EQ(audioQualityLabel(AudioQuality::unknown), QStringLiteral("标准"));
    // The instance is shared by the whole process, so the system language is put back for the
    // tests that run later.
    l10n.setLanguageSource([] { return AppLanguage::system; });
    l10n.refresh();
}

class DownloadDialog : public DownloadFixture {};

TEST_F(DownloadDialog, OffersTheQualitiesByRankWithTheStoredOneMarked)
{
    sections.transform.get().lastDownloadAudioQuality = AudioQuality::higher;
    // No songs and no callback are needed here, as only the choices are read.
    DownloadSettingsDialog dialog(sections.transform, {}, {});
    QStringList labels;
    QList<AudioQuality> marked;
    for (const DownloadQualityChoice& choice : dialog.qualityChoices()) {
        labels << choice.label;
        if (choice.selected)
            marked << choice.quality;
    }
    EXPECT_EQ(labels, (QStringList{"Lossless (No transcoding)", "Very High (320K)", "High (256K)", "Standard (192K)",
                                   "Low (128K)"}));
    EXPECT_EQ(marked, QList<AudioQuality>{AudioQuality::higher});

    // The dialog is already open: qualityChoices() has to follow the setting at each call rather
    // than a copy taken at construction. `unknown` is none of the five offered qualities, so
    // nothing is marked.
    sections.transform.get().lastDownloadAudioQuality = AudioQuality::unknown;
    for (const DownloadQualityChoice& choice : dialog.qualityChoices())
        EXPECT_FALSE(choice.selected);

    dialog.chooseQuality(AudioQuality::low);
    EXPECT_EQ(sections.transform.get().lastDownloadAudioQuality, AudioQuality::low);
}

TEST_F(DownloadDialog, ShowsTheDefaultFolderUntilAnotherIsChosenAndKeepsItWhenTheChooserIsCancelled)
{
    sections.transform.get().lastDownloadPath.reset();
    DownloadSettingsDialog dialog(sections.transform, {}, {});
    EXPECT_EQ(dialog.location(), CachePaths::defaultDownloadDir());

    // A chooser that yields nullopt stands for a user who cancels. The location must stay at the
    // default, and the setting must stay unset rather than receive the default path.
    awaitTask(dialog.changeLocation([](const QString&, const QString&) -> QCoro::Task<std::optional<QString>> {
        co_return std::nullopt;
    }));
    EXPECT_EQ(dialog.location(), CachePaths::defaultDownloadDir());
    EXPECT_FALSE(sections.transform.get().lastDownloadPath);
    ASSERT_FALSE(toasts().isEmpty());
    EXPECT_EQ(toasts().last(), std::make_pair(ToastKind::error, QStringLiteral("No download location selected")));

    const QString chosen = folder;
    awaitTask(dialog.changeLocation([chosen](const QString&, const QString&) -> QCoro::Task<std::optional<QString>> {
        co_return chosen;
    }));
    EXPECT_EQ(dialog.location(), folder);
    EXPECT_EQ(sections.transform.get().lastDownloadPath, folder);
}

TEST_F(DownloadDialog, StartDownloadQueuesAtTheChosenQualityTellsTheCountAndStartsTheWorker)
{
    sections.transform.get().lastDownloadAudioQuality = AudioQuality::standard;
    // Counts the runs of the dialog's callback: one for the whole start, not one for each song.
    int opened = 0;
    DownloadSettingsDialog dialog(sections.transform, {addSong(QStringLiteral("s1")), addSong(QStringLiteral("s2"))},
                                  [&] { ++opened; });

    const WithOutcome<int> started = awaitTask(dialog.startDownload(*runner, sink()));
    EXPECT_EQ(started.value, 2);

    EXPECT_EQ(opened, 1);
    const QList<DownloadTask> queued = rows();
    // ASSERT, because first() below must not be called on an empty list.
    ASSERT_EQ(queued.size(), 2);
    EXPECT_EQ(queued.first().quality, AudioQuality::standard);
    EXPECT_EQ(started.outcome, Outcome::success(QStringLiteral("Added 2 songs to download queue")));
    // Two queued songs still send a single start event.
    ASSERT_EQ(sent.size(), 1);
    ASSERT_TRUE(std::holds_alternative<StartDownloadAudioEvent>(sent.first()));
    EXPECT_FALSE(std::get<StartDownloadAudioEvent>(sent.first()).checkDownloadPlaylist);
}

} // namespace
