/*
 * Checks that the text of hidden input fields stays out of what accessibility clients can read,
 * while their labels, roles and place in the tree stay available. One QML form holds an ordinary
 * field and four hidden ones, and the same checks run with and without accessibility being
 * activated after the form is loaded. Each field is looked up by objectName, and its accessible
 * interface is then searched for the secret text.
 */
#include "AccessibleText.h"
#include "QmlScreen.h"

#include <QAccessible>
#include <QQuickItem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

using namespace vantelo;

namespace {

// Whether a screen reader comes to the program after the fields are built:
// Qt Quick then changes their attached state (a password edit loses its name there).
struct ReaderCase {
    const char* name;
    bool screenReaderArrives;
};

// GoogleTest finds this overload by argument type and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const ReaderCase& c, std::ostream* out) { *out << c.name; }

class PasswordFieldAccessibleTest : public ::testing::TestWithParam<ReaderCase> {
protected:
    // The active flag belongs to the process, so it is cleared to let the next case start without
    // a reader.
    void TearDown() override { QAccessible::setActive(false); }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Readers, PasswordFieldAccessibleTest,
                         ::testing::Values(ReaderCase{"NoScreenReader", false},
                                           ReaderCase{"ScreenReaderArrives", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(PasswordFieldAccessibleTest, HiddenTextNeverReachesAnAccessibilityClient)
{
    test::QmlScreen screen(QSize(400, 300));
    ASSERT_TRUE(screen.loadData(R"(
        import QtQuick
        import QtQuick.Controls
        Column {
            objectName: "form"
            Accessible.name: "Sign in"
            TextField { objectName: "user"; text: "ann"; Accessible.name: "Username" }
            TextField { objectName: "Password"; echoMode: TextInput.Password; text: "s3cret"; Accessible.name: "Password" }
            TextField { objectName: "NoEcho"; echoMode: TextInput.NoEcho; text: "s3cret"; Accessible.name: "NoEcho" }
            TextField { objectName: "PasswordEchoOnEdit"; echoMode: TextInput.PasswordEchoOnEdit; text: "s3cret"
                        Accessible.name: "PasswordEchoOnEdit" }
            TextInput { objectName: "Code"; echoMode: TextInput.Password; passwordCharacter: "•"; text: "135790"
                        Accessible.name: "Code"; Accessible.description: "six digits" }
        })")) << screen.errors().toStdString();
    // Must come after loadData: the case is about fields that already exist when accessibility is
    // switched on.
    if (GetParam().screenReaderArrives)
        QAccessible::setActive(true);

    // The control for the checks below: it shows that everythingReadable does collect typed text,
    // so not finding a secret means something.
    QAccessibleInterface* user = QAccessible::queryAccessibleInterface(screen.item(QStringLiteral("user")));
    ASSERT_TRUE(user);
    EXPECT_TRUE(test::everythingReadable(user).contains(QStringLiteral("ann"))) << "ordinary fields read as typed";

    QAccessibleInterface* form = QAccessible::queryAccessibleInterface(screen.item(QStringLiteral("form")));
    ASSERT_TRUE(form);
    // For these four fields objectName and Accessible.name are the same string, so one name serves
    // for both the lookup and the expected label.
    for (const char* name : {"Password", "NoEcho", "PasswordEchoOnEdit", "Code"}) {
        SCOPED_TRACE(name);
        QQuickItem* field = screen.item(QString::fromLatin1(name));
        ASSERT_TRUE(field);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(field);
        ASSERT_TRUE(iface);
        const QString readable = test::everythingReadable(iface);
        // Both secrets are searched for in every field, whichever one it holds; a failure prints
        // all the text that was readable.
        EXPECT_FALSE(readable.contains(QStringLiteral("s3cret"))) << readable.toStdString();
        EXPECT_FALSE(readable.contains(QStringLiteral("135790"))) << readable.toStdString();
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromLatin1(name)) << "the label still reads";
        EXPECT_EQ(iface->role(), QAccessible::EditableText);
        EXPECT_TRUE(iface->state().passwordEdit);
        // A screen reader walks the tree both ways: the field sits under the form.
        ASSERT_EQ(iface->parent(), form);
        // indexOfChild gives -1 for an interface that is not a child, so this confirms the
        // downward link to match the parent check.
        EXPECT_GE(form->indexOfChild(iface), 0);
    }
    QAccessibleInterface* code = QAccessible::queryAccessibleInterface(screen.item(QStringLiteral("Code")));
    EXPECT_EQ(code->text(QAccessible::Description), QStringLiteral("six digits"));
    // Six password characters stand for the six digits of "135790": the client learns the length,
    // as a sighted user does, but not the digits.
    EXPECT_EQ(code->text(QAccessible::Value), QStringLiteral("••••••")) << "as drawn";
    EXPECT_EQ(code->textInterface()->characterCount(), 6);
}
