// The bounded reads under the text formats.
#include "content/text_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "test_support.h"

namespace {
// Members are built in declaration order, so the folder exists before inFolder changes into it,
// and file names in the tests can be relative.
struct TextReaderTest : ::testing::Test {
  std::string folder = MakeTempFolder("text-reader");
  ScopedFolder inFolder{folder};
  TextReader reader;
  char out[200];
  // A failed ASSERT_TRUE returns from this helper only; the calling test carries on. It may be
  // called again on a reader already in use.
  void OpenText(const std::string& text) {
    WriteFile("file.txt", text);
    ASSERT_TRUE(reader.Open("file.txt"));
  }
};

TEST_F(TextReaderTest, ReadsUpToTheDelimiterAndConsumesIt) {
  OpenText("key`one,two,\r\nnext`");
  EXPECT_EQ(reader.ReadUntil('`', 899, out), 3);
  EXPECT_STREQ(out, "key");
  reader.ReadUntil(',', 199, out);
  EXPECT_STREQ(out, "one");
  reader.ReadUntil(',', 199, out);
  EXPECT_STREQ(out, "two");
  reader.ReadUntil('\n', 899, out);
  EXPECT_STREQ(out, "\r");  // the carriage return is part of the rest of the line
  reader.ReadUntil('`', 899, out);
  EXPECT_STREQ(out, "next");
  // The last delimiter was also the last character, yet the reader stays readable: the end counts
  // only once a read runs into it.
  EXPECT_TRUE(reader.Readable());
}

// With limit 4, "abcde,xy," yields "abcd"; the next character is 'e', not the comma, so the reader
// turns unreadable and the second read gives "" instead of "xy".
TEST_F(TextReaderTest, TheLimitBeforeTheDelimiterEndsEveryLaterRead) {
  struct Case {
    std::string text;
    int32_t limit;
    const char* first;
    bool readableAfter;
  } cases[] = {
      {"abcd,xy,", 4, "abcd", true},    // the delimiter right after the limit is fine
      {"abcde,xy,", 4, "abcd", false},  // one character more: unreadable
      {",xy,", 0, "", true},
  };
  for (const Case& c : cases) {
    OpenText(c.text);
    reader.ReadUntil(',', c.limit, out);
    EXPECT_STREQ(out, c.first) << c.text;
    EXPECT_EQ(reader.Readable(), c.readableAfter) << c.text;
    reader.ReadUntil(',', 199, out);
    EXPECT_STREQ(out, c.readableAfter ? "xy" : "") << c.text;
  }
}

TEST_F(TextReaderTest, TheEndOfTheFileGivesWhatWasTakenThenEmptyTexts) {
  OpenText("tail");
  EXPECT_EQ(reader.ReadUntil(',', 199, out), 4);
  EXPECT_STREQ(out, "tail");
  // The final text arrives in the same call that makes the reader unreadable, so a caller checking
  // only Readable() would lose "tail".
  EXPECT_FALSE(reader.Readable());
  EXPECT_EQ(reader.ReadUntil(',', 199, out), 0);
  EXPECT_STREQ(out, "");
}

TEST_F(TextReaderTest, AMissingFileGivesEmptyTexts) {
  EXPECT_FALSE(reader.Open("missing.txt"));
  // Old content shows that a failed read still writes an empty text.
  std::strcpy(out, "old");
  EXPECT_EQ(reader.ReadUntil('`', 899, out), 0);
  EXPECT_STREQ(out, "");
}

TEST_F(TextReaderTest, LongTextsAreCutToTheBufferButCountTowardsTheLimit) {
  OpenText(std::string(150, 'x') + "," + "after,");
  char small[20];
  // The result counts the 150 characters taken, not the 19 stored with their terminator. The
  // uncopied ones are consumed too, so the next read starts at "after".
  EXPECT_EQ(reader.ReadUntil(',', 199, small), 150);
  EXPECT_EQ(std::string(small), std::string(19, 'x'));
  reader.ReadUntil(',', 199, small);
  EXPECT_STREQ(small, "after");
}

TEST_F(TextReaderTest, BackslashPathsAreFound) {
  ASSERT_EQ(system("mkdir -p Themes"), 0);
  WriteFile("Themes/Default.txt", "x`");
  EXPECT_TRUE(reader.Open("Themes\\Default.txt"));
}

TEST(TextReaderFields, ConversionsAsTheStandardOnesWithSaturation) {
  struct Case {
    const char* text;
    int32_t asInt;
    float asFloat;
  } cases[] = {
      {"  42abc", 42, 42.0f},
      {"-7", -7, -7.0f},
      {"", 0, 0.0f},
      {"abc", 0, 0.0f},
      {"2.75", 2, 2.75f},
      {"+3", 3, 3.0f},
      {"99999999999", INT32_MAX, 99999999999.0f},
      {"-99999999999", INT32_MIN, -99999999999.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FieldInt(c.text), c.asInt) << c.text;
    EXPECT_FLOAT_EQ(FieldFloat(c.text), c.asFloat) << c.text;
  }
  EXPECT_EQ(TruncateToInt(20.9f), 20);
  EXPECT_EQ(TruncateToInt(-2.9f), -2);
  // These values lie outside int32_t or are no number, where a plain C++ cast is undefined, so
  // they need explicit results.
  EXPECT_EQ(TruncateToInt(FieldFloat("1e30")), INT32_MAX);
  EXPECT_EQ(TruncateToInt(FieldFloat("-1e300")), INT32_MIN);
  EXPECT_EQ(TruncateToInt(FieldFloat("nan")), 0);
}
}  // namespace
