/*
 * Checks an INI document model that works on raw file bytes: parse() takes the bytes, value() and
 * rawValue() look names up, setValue() edits, and bytes() gives the file back. Names and values
 * pass through the interface as UTF-8 whatever the file's encoding, so the tests compare UTF-8 on
 * lookup and exact encoded bytes on output. The encoding is settled from the bytes at parse time
 * and later writes keep to it. Each test builds its own documents; the lookup text is the one
 * shared input and is constant.
 */
#include "config/ini_document.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace torvex {
namespace {

using namespace std::string_literals;

// UTF-16LE bytes of a text, built without the code under test.
std::string utf16le(std::u16string_view text) {
    std::string out;
    for (const char16_t unit : text) {
        // Low byte first, so 值 (U+503C) becomes 3C 50. No mark is added; callers put FF FE in
        // front themselves.
        out.push_back(static_cast<char>(unit & 0xFF));
        out.push_back(static_cast<char>(unit >> 8));
    }
    return out;
}

// The bytes of the mark make the non-ASCII names below read as UTF-8. One line ends in a bare LF
// among CRLF lines, so lookup has to cope with both in one file.
const std::string kLookupFile = "\xEF\xBB\xBF; a comment=not a key\r\n"
                                "[Alpha]\r\n"
                                "Key=1\r\n"
                                "  Spaced Key   =   padded value  \t\r\n"
                                "quoted=\"  in quotes  \"\r\n"
                                "single='x'\r\n"
                                "half=\"abc\r\n"
                                "inner=a \"b\" c\r\n"
                                "empty=\r\n"
                                "twice=first\r\n"
                                "twice=second\r\n"
                                "novalue\r\n"
                                "[ Data设置 ]\r\n"
                                "中文键=值\r\n"
                                "MixedCase=yes\n"
                                "[alpha]\r\n"
                                "Key=a later section of the same name is not read\r\n";

struct LookupCase {
    const char* section;
    const char* key;
    // nullopt means the key is not found, which differs from an empty value: "empty=" gives "",
    // while "novalue" has no equals sign and gives nullopt.
    std::optional<std::string> expected;
};

TEST(IniDocumentLookup, MatchesNamesWithoutCaseAndTrimsAndUnquotesValues) {
    const IniDocument doc = IniDocument::parse(kLookupFile);
    // Quotes come off only as a matching pair around the whole value: 'x' gives x, but "abc with
    // no closing quote keeps its one, and a "b" c keeps both. Spaces inside the quotes survive the
    // trimming. Of two equal keys the first wins.
    const std::vector<LookupCase> cases = {
        {"Alpha", "Key", "1"},
        {"ALPHA", "kEY", "1"},
        {"alpha", "spaced key", "padded value"},
        {"alpha", "quoted", "  in quotes  "},
        {"alpha", "single", "x"},
        {"alpha", "half", "\"abc"},
        {"alpha", "inner", "a \"b\" c"},
        {"alpha", "empty", ""},
        {"alpha", "twice", "first"},
        {"alpha", "novalue", std::nullopt},
        {"alpha", "; a comment", std::nullopt},
        {"DATA设置", "中文键", "值"},
        {"data设置", "mixedcase", "yes"},
        {"Data设置", "missing", std::nullopt},
        {"missing", "Key", std::nullopt},
    };
    for (const LookupCase& c : cases)
        EXPECT_EQ(doc.value(c.section, c.key), c.expected) << c.section << " / " << c.key;
    // rawValue() leaves the surrounding quotes on, where value() returned the same entry without
    // them.
    EXPECT_EQ(doc.rawValue("alpha", "quoted"), "\"  in quotes  \"");
}

TEST(IniDocumentParse, AnyBytesComeBackUnchangedWhenNothingIsWritten) {
    // Inputs with an embedded NUL need the s suffix: without it the string would be built from a
    // char pointer and stop at the first \0, leaving "k=" as the end of the sixth one.
    const std::vector<std::string> inputs = {
        "",
        "no section=1",
        "[",
        "]x[",
        "[a]]]=b\r\n=\r\n\r\r\n\n",
        "[a]\r\nk=\0v\r\n"s,
        "\xFF\xFE",
        "\xFF\xFE[\0a\0]\0\r\0\n\0k\0=\0v\0\x41"s, // UTF-16LE with an odd last byte
        "\xEF\xBB\xBF[a]\nk=\xC3\x28 invalid UTF-8\n",
        "[a]\r\nk=\x81\x30 bad GBK\xFF\r\nlast line without end",
    };
    for (const std::string& input : inputs)
        EXPECT_EQ(IniDocument::parse(input).bytes(), input);
}

TEST(IniDocumentWrite, ReplacesInPlaceAppendsToSectionAndAddsNewSectionsAtTheEnd) {
    IniDocument doc = IniDocument::parse("; kept\r\n"
                                         "[One]\r\n"
                                         "A = old\r\n"
                                         "unknown=kept\n"
                                         "\r\n"
                                         "[Two]\r\n"
                                         "B=2\r\n"
                                         "; trailing comment\r\n"
                                         "\r\n");
    doc.setValue("one", "a", "new"); // in place, the file's spelling of the key stays
    doc.setValue("ONE", "C", "3");   // after the last non-blank line of the section
    doc.setValue("Two", "D", "4");   // after the comment, before the blank line
    doc.setValue("Three", "E", "5"); // a new section at the end
    // Finds the section the call before has just added, despite the different case, so the
    // expected bytes hold one [Three] and not two.
    doc.setValue("three", "F", "6");
    // Replacing a value rewrites the spaces around the equals sign, "A = old" to "A=new". The
    // untouched line keeps its bare LF, while the inserted lines end in CRLF.
    EXPECT_EQ(doc.bytes(), "; kept\r\n"
                           "[One]\r\n"
                           "A=new\r\n"
                           "unknown=kept\n"
                           "C=3\r\n"
                           "\r\n"
                           "[Two]\r\n"
                           "B=2\r\n"
                           "; trailing comment\r\n"
                           "D=4\r\n"
                           "\r\n"
                           "[Three]\r\n"
                           "E=5\r\n"
                           "F=6\r\n");
    EXPECT_EQ(doc.value("one", "a"), "new");
    EXPECT_EQ(doc.value("three", "f"), "6");
}

TEST(IniDocumentWrite, LastLineWithoutLineEndGetsOneBeforeNewLines) {
    IniDocument doc = IniDocument::parse("[s]\r\nk=1");
    // Without the added line end the file would read "k=1j=2", and j would be swallowed into the
    // value of k.
    doc.setValue("s", "j", "2");
    doc.setValue("t", "k", "3");
    EXPECT_EQ(doc.bytes(), "[s]\r\nk=1\r\nj=2\r\n[t]\r\nk=3\r\n");
}

TEST(IniDocumentWrite, AStrayLastByteOfAUtf16FileDoesNotPutTheLinesAfterItOutOfStep) {
    // A UTF-16 file cut one byte into a code unit, then written to.
    IniDocument doc = IniDocument::parse("\xFF\xFE" + utf16le(u"[s]\r\nk=1") + "\x41");
    // UTF-16 is read two bytes at a time. Were the lone 0x41 written back as it is, it would pair
    // with the first byte of the next unit and shift everything after it by one byte.
    doc.setValue("t", "k", "3");
    // Only a fresh parse of the written bytes shows whether the units still line up.
    const IniDocument reloaded = IniDocument::parse(doc.bytes());
    EXPECT_EQ(reloaded.value("s", "k"), "1\xEF\xBF\xBD"); // the byte read as U+FFFD, as before
    EXPECT_EQ(reloaded.value("t", "k"), "3");
}

TEST(IniDocumentWrite, EmptyDocumentIsWrittenInTheCodePageWithCrLf) {
    IniDocument doc;
    // The names go in as UTF-8 and come out as GBK, so the expected bytes hold only while the
    // document's code page is GBK.
    doc.setValue("串口设置", "端口号", "3");
    // GBK: 串口设置 = B4 AE BF DA C9 E8 D6 C3, 端口号 = B6 CB BF DA BA C5
    EXPECT_EQ(doc.bytes(), "[\xB4\xAE\xBF\xDA\xC9\xE8\xD6\xC3]\r\n\xB6\xCB\xBF\xDA\xBA\xC5=3\r\n");
}

struct EncodingCase {
    const char* name;
    std::string original; // [串口设置] 端口号=3 in this encoding
    std::string expected; // after 端口号=5 and [新节] 新键=值
};

TEST(IniDocumentEncoding, ChineseNamesRoundTripAndTheFileKeepsItsEncoding) {
    const std::vector<EncodingCase> cases = {
        {"GBK", "[\xB4\xAE\xBF\xDA\xC9\xE8\xD6\xC3]\r\n\xB6\xCB\xBF\xDA\xBA\xC5=3\r\n",
         // 新节 = D0 C2 BD DA, 新键 = D0 C2 BC FC, 值 = D6 B5
         "[\xB4\xAE\xBF\xDA\xC9\xE8\xD6\xC3]\r\n\xB6\xCB\xBF\xDA\xBA\xC5=5\r\n"
         "[\xD0\xC2\xBD\xDA]\r\n\xD0\xC2\xBC\xFC=\xD6\xB5\r\n"},
        {"UTF-16LE", "\xFF\xFE" + utf16le(u"[串口设置]\r\n端口号=3\r\n"),
         "\xFF\xFE" + utf16le(u"[串口设置]\r\n端口号=5\r\n[新节]\r\n新键=值\r\n")},
        {"UTF-8 BOM", "\xEF\xBB\xBF[串口设置]\r\n端口号=3\r\n",
         "\xEF\xBB\xBF[串口设置]\r\n端口号=5\r\n[新节]\r\n新键=值\r\n"},
        {"UTF-8 without BOM", "[串口设置]\r\n端口号=3\r\n",
         "[串口设置]\r\n端口号=5\r\n[新节]\r\n新键=值\r\n"},
    };
    // Covers a replacement and a new section in each encoding. The final parse must detect the
    // encoding again from the written bytes alone, which for UTF-8 without a mark rests on the
    // content.
    for (const EncodingCase& c : cases) {
        IniDocument doc = IniDocument::parse(c.original);
        EXPECT_EQ(doc.value("串口设置", "端口号"), "3") << c.name;
        doc.setValue("串口设置", "端口号", "5");
        doc.setValue("新节", "新键", "值");
        EXPECT_EQ(doc.bytes(), c.expected) << c.name;
        EXPECT_EQ(IniDocument::parse(doc.bytes()).value("新节", "新键"), "值") << c.name;
    }
}

TEST(IniDocumentEncoding, AFileWithoutAMarkIsUtf8OnlyWhenItsBytesSaySo) {
    // One valid multi-byte character is enough for UTF-8, as in caf\xC3\xA9. Plain ASCII reads the
    // same either way and goes to the code page. A single bad sequence decides against UTF-8 for
    // the whole file: E4 B8 is two bytes of a three-byte character.
    const struct {
        const char* name;
        std::string bytes;
        IniEncoding expected;
    } cases[] = {
        {"UTF-8, Chinese names", "[串口设置]\r\n端口号=3\r\n", IniEncoding::Utf8},
        {"UTF-8, one accented value", "[Torvex]\r\nname=caf\xC3\xA9\r\n", IniEncoding::Utf8},
        {"GBK, Chinese names", "[\xB4\xAE\xBF\xDA\xC9\xE8\xD6\xC3]\r\n", IniEncoding::CodePage},
        {"ASCII only", "[Torvex]\r\nkey=1\r\n", IniEncoding::CodePage},
        {"empty", "", IniEncoding::CodePage},
        {"UTF-8 cut in a character", "[\xE4\xB8", IniEncoding::CodePage},
        {"UTF-8 then one stray byte", "[串口设置]\r\n\xFF\r\n", IniEncoding::CodePage},
        {"UTF-8 mark", "\xEF\xBB\xBF[a]", IniEncoding::Utf8Bom},
        {"UTF-16LE mark", "\xFF\xFE[\0", IniEncoding::Utf16Le},
    };
    for (const auto& c : cases)
        EXPECT_EQ(detectIniEncoding(c.bytes), c.expected) << c.name;
}

TEST(IniDocumentEncoding, AnAsciiFileStaysInTheCodePage) {
    IniDocument doc = IniDocument::parse("[Torvex]\r\nkey=1\r\n");
    // Adding the first non-ASCII names does not move the document to UTF-8; they are converted to
    // the encoding chosen at parse.
    doc.setValue("串口设置", "端口号", "3");
    EXPECT_EQ(doc.bytes(), "[Torvex]\r\nkey=1\r\n"
                           "[\xB4\xAE\xBF\xDA\xC9\xE8\xD6\xC3]\r\n\xB6\xCB\xBF\xDA\xBA\xC5=3\r\n");
}

TEST(IniDocumentEncoding, Utf16LeHoldsEveryCharacterTheCodePageLacks) {
    const IniDocument gbk;
    // The two-byte mark alone, with no text after it, is enough to select UTF-16LE.
    const IniDocument utf16 = IniDocument::parse("\xFF\xFE");
    EXPECT_TRUE(gbk.holds("中文 ASCII"));
    EXPECT_FALSE(gbk.holds("\xF0\x9F\x98\x80")); // U+1F600
    EXPECT_TRUE(utf16.holds("\xF0\x9F\x98\x80"));
    // C3 opens a two-byte sequence whose second byte is absent, so even an encoding that covers
    // all of Unicode has nothing to store for it.
    EXPECT_FALSE(utf16.holds("\xC3")); // no UTF-8 character
}

} // namespace
} // namespace torvex
