#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/JsonParser.h"
#include "engine/data/JsonTree.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;
using engine::JsonParser;

// The same document down to each value's type (an unsigned 1 and a signed 1 compare equal
// in the library) and each double's bits.
::testing::AssertionResult Same(const Json& a, const Json& b, const std::string& at = "") {
    if (a.type() != b.type())
        return ::testing::AssertionFailure()
               << at << ": " << a.type_name() << " vs " << b.type_name() << " (" << a.dump()
               << " vs " << b.dump() << ")";
    if (a.is_number_float()) {
        const double x = a.get<double>(), y = b.get<double>();
        if (std::memcmp(&x, &y, sizeof x) != 0)
            return ::testing::AssertionFailure() << at << ": " << x << " vs " << y;
    } else if (a.is_object()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": sizes differ";
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
            if (i.key() != j.key())
                return ::testing::AssertionFailure()
                       << at << ": key " << i.key() << " vs " << j.key();
            if (auto r = Same(i.value(), j.value(), at + "/" + i.key()); !r) return r;
        }
    } else if (a.is_array()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": sizes differ";
        for (std::size_t i = 0; i < a.size(); ++i)
            if (auto r = Same(a[i], b[i], at + "/" + std::to_string(i)); !r) return r;
    } else if (a != b) {
        return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
    }
    return ::testing::AssertionSuccess();
}

// What the general parser makes of the text, or nothing where it refuses it.
std::optional<Json> General(std::string_view text) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

// The quick reader gives the general parser's document wherever it reads one; where it gives
// up, Parse still gives that document or that parser's error.
TEST(JsonParserTest, TheQuickReaderAgreesWithTheGeneralParser) {
    struct Case {
        std::string label;
        std::string text;
        bool quick;           // read by the quick reader, not left to the general parser
        bool beyond = false;  // refused for its nesting, which the library would read
    };
    const std::string deep = std::string(256, '[') + std::string(256, ']');
    auto indented = [](std::size_t spaces) {
        const std::string indent = "\n" + std::string(spaces, ' ');
        return "{" + indent + "\"a\":" + indent + "[1," + indent + "2]" + indent + "}";
    };
    std::vector<Case> cases = {
        {"objects keep file order", R"({"b": 1, "a": [true, false, null], "c": {}})", true},
        {"a key given twice", R"({"a": 1, "b": 2, "a": {"x": [3]}})", true},
        {"integers by sign", "[0, -0, 7, -7, 18446744073709551615, -9223372036854775808]", true},
        {"doubles", "[0.5, -1.25e-3, 1E+2, 2e0, 4.9e-324, 1.7976931348623157e308, 0.1]", true},
        {"a double that underflows to zero", "1e-400", true},
        {"escapes", R"(["\"\\\/\b\f\n\r\t", "\u00e9\u4e2d\uD83D\uDE00", "a\u0000b"])", true},
        {"UTF-8 as it is", "[\"caf\xc3\xa9 \xe4\xb8\xad \xf0\x9f\x98\x80\"]", true},
        {"a byte order mark and spacing", "\xef\xbb\xbf \t\r\n{ \"a\" :\n[ 1 , 2 ] }\n", true},
        {"nesting at the limit", deep, true},
        {"scalars at the top", "\"text\"", true},
        {"indentation at block edges",
         "[" + indented(15) + "," + indented(16) + "," + indented(17) + "," + indented(40) + "]",
         true},
        {"doubles read exactly",
         "[3.14159, 1e-5, 123456.789e-3, 0.30000000000000004, "
         "2.2250738585072014e-308, -0.0, 5e-324, 9007199254740993.0]",
         true},
        // Left to the general parser: what it makes of them differs or is an error.
        {"an integer too large", "18446744073709551616", false},
        {"a negative integer too large", "-9223372036854775809", false},
        {"a double too large", "1e400", false},
        {"nesting past the limit", "[" + deep + "]", false, true},
        {"a trailing comma", "[1, 2,]", false},
        {"text after the value", "{} x", false},
        {"a leading zero", "01", false},
        {"a bare fraction", "1.", false},
        {"a lone low surrogate", R"(["\uDE00"])", false},
        {"a high surrogate alone", R"(["\uD83Dx"])", false},
        {"a bad escape", R"(["\x"])", false},
        {"a control character", "[\"a\tb\"]", false},
        {"a cut long string", "[\"" + std::string(40, 'x'), false},
        {"broken UTF-8", "[\"\xc3\x28\"]", false},
        {"an encoded surrogate", "[\"\xed\xa0\x80\"]", false},
        {"an overlong encoding", "[\"\xc0\xaf\"]", false},
        {"a cut string", "[\"abc", false},
        {"nothing", "", false},
        {"a misspelt word", "[tru]", false},
        {"a comment", "[1] // no", false},
    };
    // Strings are scanned many bytes at a time: what ends a run of plain bytes is put before,
    // on and after a block's edge, with more text behind it.
    const std::pair<const char*, bool> tails[] = {
        {"y", true},     {"\\n\\u00e9z", true}, {"\xc3\xa9\xe4\xb8\xad", true},
        {"\x01", false}, {"\xc3\x28", false},   {"\x7f\x80", false}};
    for (const auto& [tail, quick] : tails)
        for (std::size_t plain : {15, 16, 17, 31, 32, 33})
            cases.push_back({"a string of " + std::to_string(plain) + " plain bytes, then " +
                                 Json(tail).dump(-1, ' ', false, Json::error_handler_t::replace),
                             "[\"" + std::string(plain, 'x') + tail + "\"]" + std::string(16, ' '),
                             quick});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto quick = JsonParser::QuickParse(c.text);
        const auto general = c.beyond ? std::nullopt : General(c.text);
        EXPECT_EQ(quick.has_value(), c.quick);
        if (quick) {
            ASSERT_TRUE(general);
            EXPECT_TRUE(Same(*quick, *general));
        }
        std::string error;
        const auto parsed = JsonParser::Parse(c.text, error);
        EXPECT_EQ(parsed.has_value(), general.has_value()) << error;
        if (parsed && general) {
            EXPECT_TRUE(Same(*parsed, *general));
        }
        if (!parsed) {
            EXPECT_EQ(error.rfind("bad JSON", 0), 0u) << error;
        }
        // Scenes and assets are read into trees: the same values and the same errors, also
        // where the general parser reads what the quick reader leaves to it.
        std::string treeError;
        const auto tree = engine::JsonTree::Parse(c.text, treeError);
        EXPECT_EQ(tree.has_value(), parsed.has_value());
        if (tree && parsed) {
            EXPECT_TRUE(Same(tree->ToJson(), *parsed));
            EXPECT_EQ(tree->text(), c.text);
        }
        EXPECT_EQ(treeError, error);
    }
}

// Lookups in a tree: members in file order (a key given twice in its first place with its
// last value), list entries by index, and absent keys.
TEST(JsonParserTest, ATreeFindsMembersAndEntries) {
    std::string error;
    const auto tree = engine::JsonTree::Parse(R"({"b": [10], "a": 1, "b": {"c": null}})", error);
    ASSERT_TRUE(tree) << error;
    ASSERT_EQ(tree->size(), 2u);
    EXPECT_EQ(tree->Members()[0].key(), "b");
    EXPECT_EQ(tree->Members()[1].key(), "a");
    ASSERT_TRUE(tree->Find("b") && tree->Find("b")->is_object());
    EXPECT_TRUE(tree->Find("b")->Find("c")->is_null());
    EXPECT_EQ(tree->Find("a")->Unsigned(), 1u);
    EXPECT_EQ(tree->Find("z"), nullptr);
    EXPECT_EQ(tree->Find("a")->Find("a"), nullptr);  // not an object

    const auto list = engine::JsonTree::Parse(R"([10, -2, 0.5, "x\ny", [true]])", error);
    ASSERT_TRUE(list && list->is_array()) << error;
    ASSERT_EQ(list->size(), 5u);
    EXPECT_EQ((*list)[0].Unsigned(), 10u);
    EXPECT_EQ((*list)[1].Int(), -2);
    EXPECT_EQ((*list)[2].Double(), 0.5);
    EXPECT_EQ((*list)[3].String(), "x\ny");
    EXPECT_TRUE((*list)[4][0].Bool());
}

// Every JSON file the game ships is read by the quick reader, to the general parser's
// document.
TEST(JsonParserTest, EveryShippedFileIsReadQuicklyToTheSameDocument) {
    int files = 0;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(SF_SOURCE_DIR) / "content")) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        const auto quick = JsonParser::QuickParse(text);
        const auto general = General(text);
        ASSERT_TRUE(quick && general);
        EXPECT_TRUE(Same(*quick, *general));
        ++files;
    }
    EXPECT_GT(files, 50);
}

}  // namespace
