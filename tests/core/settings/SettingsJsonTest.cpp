/*
 * Pins down the rules for reading settings values from JSON, for writing them back, and for the
 * value holder that tells listeners about changes. Reads go through JsonFields, which throws
 * SettingsReadError on a value of the wrong kind; the table test turns that throw into the word
 * "fail", so one string per cell covers both outcomes. The writer test compares the whole dumped
 * text, so key order and number form count as well.
 */
#include "core/settings/ObservableValue.h"
#include "core/settings/SettingsJson.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// Three values make index 2 the last valid one and 3 the first outside the range.
enum class Colour { red, green, blue };

} // namespace

// Stands outside the anonymous namespace because a specialization must be declared in a namespace
// that encloses its template.
template<>
struct vantelo::EnumNames<Colour> {
    // Position links a name to its value, so the names follow the order of the enumerators: the
    // third one, "blue", is index 2.
    static constexpr std::array<std::string_view, 3> names{"red", "green", "blue"};
};

namespace {

// Runs `read` on {"k": <value>} and reports the result or "fail".
template<typename Read>
std::string outcome(const char* value, Read read)
{
    // The value is pasted in as raw JSON text, so 3, 3.0 and 1e2 stay different until the parser
    // sees them.
    const Json object = Json::parse(std::string("{\"k\":") + value + "}");
    try {
        return read(JsonFields(object));
    } catch (const SettingsReadError&) {
        return "fail";
    }
}

// Goes through the JSON writer to keep the fraction: a 3 read as a number prints "3.0".
std::string str(double v) { return Json(v).dump(); }
// Callers cast integers to qint64, because a plain int would be ambiguous between the double,
// qint64 and bool overloads.
std::string str(qint64 v) { return std::to_string(v); }
std::string str(bool v) { return v ? "true" : "false"; }
std::string str(const QString& v) { return v.toStdString(); }

} // namespace

TEST(SettingsJson, StrictTypedReads)
{
    struct Case {
        const char* value;
        // Enumerations are reported as their index, so "2" in the last two columns means blue.
        std::string boolean, integer, number, real, text, colourByIndex, colourByName;
    };
    // Each column reads {"k": value} with a missing value of false / 9 / 0.5 / 0.5 / "m" / red / green.
    const Case cases[] = {
        {"null", "false", "9", "0.5", "0.5", "m", "0", "1"},
        {"true", "true", "fail", "fail", "fail", "fail", "fail", "fail"},
        {"3", "fail", "3", "3.0", "fail", "fail", "fail", "fail"},
        {"3.0", "fail", "fail", "3.0", "3.0", "fail", "fail", "fail"},
        {"1e2", "fail", "fail", "100.0", "100.0", "fail", "fail", "fail"},
        {"2", "fail", "2", "2.0", "fail", "fail", "2", "fail"},
        {"3", "fail", "3", "3.0", "fail", "fail", "fail", "fail"},
        {"-1", "fail", "-1", "-1.0", "fail", "fail", "fail", "fail"},
        {"\"blue\"", "fail", "fail", "fail", "fail", "blue", "fail", "2"},
        {"\"purple\"", "fail", "fail", "fail", "fail", "purple", "fail", "0"},
        {"[]", "fail", "fail", "fail", "fail", "fail", "fail", "fail"},
        {"{}", "fail", "fail", "fail", "fail", "fail", "fail", "fail"},
        {"4294967296", "fail", "fail", "4294967296.0", "fail", "fail", "fail", "fail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(outcome(c.value, [](const JsonFields& f) { return str(f.boolean("k", false)); }), c.boolean);
        // 4294967296 (2 to the power of 32) doesn't fit and fails here, although number() reads
        // it.
        EXPECT_EQ(outcome(c.value, [](const JsonFields& f) { return str(qint64(f.integer("k", 9))); }), c.integer);
        // number() also takes integers, real() doesn't: a stored 3 gives 3.0 here and a failure in
        // the next check.
        EXPECT_EQ(outcome(c.value, [](const JsonFields& f) { return str(f.number("k", 0.5)); }), c.number);
        EXPECT_EQ(outcome(c.value, [](const JsonFields& f) { return str(f.real("k", 0.5)); }), c.real);
        EXPECT_EQ(outcome(c.value, [](const JsonFields& f) { return str(f.text("k", QStringLiteral("m"))); }), c.text);
        EXPECT_EQ(outcome(c.value,
                          [](const JsonFields& f) { return str(qint64(f.enumByIndex("k", Colour::red))); }),
                  c.colourByIndex);
        // Unknown names read as `red` here; a missing name gives `green`.
        EXPECT_EQ(outcome(c.value,
                          [](const JsonFields& f) {
                              return str(qint64(f.enumByName("k", Colour::green, Colour::red)));
                          }),
                  c.colourByName);
    }
}

TEST(SettingsJson, ListsObjectsAndRequiredKeys)
{
    const Json object = Json::parse(R"({"list":["a","b"],"mixed":["a",1],"obj":{"x":1},"n":null})");
    const JsonFields fields(object);
    EXPECT_EQ(fields.textList("list"), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // One entry that isn't text fails the whole list; it isn't skipped.
    EXPECT_THROW(fields.textList("mixed"), SettingsReadError);
    EXPECT_EQ(fields.optionalTextList("absent"), std::nullopt);
    EXPECT_EQ(fields.object("obj"), (Json{{"x", 1}}));
    // Null counts as a missing object here, while the required readers below treat it as an error.
    EXPECT_EQ(fields.object("n"), Json::object());
    EXPECT_THROW(fields.object("list"), SettingsReadError);
    EXPECT_THROW(fields.requiredBoolean("n"), SettingsReadError);
    EXPECT_THROW(fields.requiredText("absent"), SettingsReadError);
    const Json notAnObject = Json::array();
    EXPECT_THROW(JsonFields{notAnObject}, SettingsReadError);
}

TEST(SettingsJson, WritersKeepRealsNullsAndNames)
{
    Json j;
    // 16.0 and 16 must come out differently, since real() would refuse a value written back as 16.
    j["real"] = 16.0;
    j["int"] = 16;
    j["none"] = jsonOf(std::optional<QString>());
    j["text"] = jsonOf(std::optional<QString>(QStringLiteral("é")));
    j["list"] = jsonOf(QStringList{QStringLiteral("x")});
    j["index"] = jsonIndexOf(Colour::blue);
    j["name"] = jsonNameOf(Colour::green);
    EXPECT_EQ(j.dump(),
              R"({"real":16.0,"int":16,"none":null,"text":"é","list":["x"],"index":2,"name":"green"})");
    EXPECT_EQ(enumName(Colour::blue), QStringLiteral("blue"));
}

TEST(ObservableValue, NotifiesOnChangeAndCopiesWithoutListeners)
{
    ObservableValue<int> value(1);
    std::vector<int> seen;
    const auto id = value.listen([&](int v) { seen.push_back(v); });
    value.set(1);
    value = 2;
    value.notify();
    // Two calls: setting the 1 it already holds is silent, the change to 2 calls once, and
    // notify() calls again without a change.
    EXPECT_EQ(seen, (std::vector<int>{2, 2}));
    ObservableValue<int> copy = value;
    EXPECT_EQ(copy.listenerCount(), 0);
    EXPECT_EQ(copy.value(), 2);
    value.unlisten(id);
    value = 3;
    EXPECT_EQ(seen.size(), 2u);
}
