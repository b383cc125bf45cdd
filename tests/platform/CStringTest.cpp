/*
 * Pins down the string class through its public calls, from construction and printf-style
 * formatting to searching, editing, direct buffer access and tokenizing. The tests share no
 * strings, but within the editing and buffer tests every expectation starts from the text the
 * previous call left, so their lines can't be reordered. Positions and counts out of range are
 * expected to be clamped, or to give empty text, '\0' or -1.
 */
#include "zustock/platform/CString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CString, Construction) {
  EXPECT_EQ(CString(), "");
  EXPECT_EQ(CString(static_cast<const char*>(nullptr)), "");
  EXPECT_EQ(CString('-', 3), "---");
  EXPECT_EQ(CString('x', -2), "");
  EXPECT_EQ(CString("abcdef", 3), "abc");
  EXPECT_EQ(CString("abc", -1), "");
  CString a("move me");
  CString b(std::move(a));
  EXPECT_EQ(b, "move me");
  // The explicit count carries the text past the embedded zero byte, so the length is 3 where a
  // search for the terminator would stop at 1.
  EXPECT_EQ(CString("a\0b", 3).GetLength(), 3);
}

TEST(CString, FormatAnyLength) {
  CString s;
  s.Format("%d/%02d/%s", 2024, 5, "x");
  EXPECT_EQ(s, "2024/05/x");
  // 5000 characters and two brackets make 5002, which fails if formatting cuts its output at a
  // small fixed buffer.
  std::string longText(5000, 'q');
  s.Format("[%s]", longText.c_str());
  EXPECT_EQ(s.GetLength(), 5002);
  EXPECT_EQ(s.Right(2), "q]");
  // The sum is stored as slightly less than 2.005, so two decimals print 2.00 and not 2.01.
  s.AppendFormat("%.2f", 1.005 + 1);
  EXPECT_EQ(s.Right(4), "2.00");
  s.Format("%s", "");
  EXPECT_TRUE(s.IsEmpty());
  // Format of its own text as an argument reads it before overwriting.
  CString self("abc");
  self.Format("%s%s", self.GetString(), "d");
  EXPECT_EQ(self, "abcd");
}

TEST(CString, AccessOutsideTheTextIsHarmless) {
  CString s("ab");
  EXPECT_EQ(s.GetAt(1), 'b');
  EXPECT_EQ(s.GetAt(2), '\0');
  EXPECT_EQ(s.GetAt(-1), '\0');
  EXPECT_EQ(s[0], 'a');
  // Writes beyond either end are dropped and don't lengthen the text; the write at index 0 is the
  // one that shows.
  s.SetAt(5, 'z');
  s.SetAt(-1, 'z');
  s.SetAt(0, 'A');
  EXPECT_EQ(s, "Ab");
  EXPECT_STREQ(static_cast<const char*>(s), "Ab");
}

TEST(CString, Extraction) {
  const CString s("0123456789");
  // A negative start becomes 0 without shortening the count, so Mid(-2, 3) is 012 and not 0. A
  // count past the end is cut, so Mid(8, 5) is 89. SpanIncluding takes the leading run of listed
  // characters in whatever order they are listed: 210 matches 012, while 9 matches nothing because
  // the text starts with 0.
  struct {
    CString got;
    const char* want;
  } cases[] = {
      {s.Left(3), "012"},          {s.Left(-1), ""},        {s.Left(99), "0123456789"},
      {s.Right(2), "89"},          {s.Right(-5), ""},       {s.Right(99), "0123456789"},
      {s.Mid(8), "89"},            {s.Mid(10), ""},         {s.Mid(11), ""},
      {s.Mid(-3), "0123456789"},   {s.Mid(2, 3), "234"},    {s.Mid(8, 5), "89"},
      {s.Mid(12, 2), ""},          {s.Mid(-2, 3), "012"},   {s.Mid(3, -1), ""},
      {s.SpanIncluding("210"), "012"}, {s.SpanIncluding("9"), ""}, {s.SpanExcluding("5x"), "01234"},
      {s.SpanExcluding(""), "0123456789"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cases[i].got, cases[i].want);
  }
}

TEST(CString, Searching) {
  const CString s("a.b.c");
  EXPECT_EQ(s.Find('.'), 1);
  EXPECT_EQ(s.Find('.', 2), 3);
  EXPECT_EQ(s.Find('.', 4), -1);
  EXPECT_EQ(s.Find('.', 99), -1);
  EXPECT_EQ(s.Find('.', -5), 1);
  EXPECT_EQ(s.Find("b.c"), 2);
  EXPECT_EQ(s.Find("b.c", 3), -1);
  // An empty search text is found at once at the start, whereas the empty set given to FindOneOf
  // below matches nothing.
  EXPECT_EQ(s.Find(""), 0);
  EXPECT_EQ(s.Find("x", 99), -1);
  EXPECT_EQ(s.ReverseFind('.'), 3);
  EXPECT_EQ(s.ReverseFind('x'), -1);
  EXPECT_EQ(CString().ReverseFind('.'), -1);
  // The earliest position in the text wins, not the order of the set: b at 2 comes before c at 4.
  EXPECT_EQ(s.FindOneOf("cb"), 2);
  EXPECT_EQ(s.FindOneOf("xyz"), -1);
  EXPECT_EQ(s.FindOneOf(""), -1);
}

TEST(CString, Trim) {
  struct {
    const char* in;
    int how;  // 0 white space, 1 char '0', 2 set "0-"
    const char* both;
    const char* left;
    const char* right;
  } cases[] = {
      {" \t ab c \r\n", 0, "ab c", "ab c \r\n", " \t ab c"},
      {"   ", 0, "", "", ""},
      {"", 0, "", "", ""},
      {"00120", 1, "12", "120", "0012"},
      {"-0-1-0-", 2, "1", "1-0-", "-0-1"},
      {"--", 2, "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    // Trimming changes the string in place, so each direction needs its own copy of the input.
    CString both(c.in), left(c.in), right(c.in);
    if (c.how == 0) {
      both.Trim(), left.TrimLeft(), right.TrimRight();
    } else if (c.how == 1) {
      both.Trim('0'), left.TrimLeft('0'), right.TrimRight('0');
    } else {
      both.Trim("0-"), left.TrimLeft("0-"), right.TrimRight("0-");
    }
    EXPECT_EQ(both, c.both);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(right, c.right);
  }
}

TEST(CString, Editing) {
  CString s("a,b,,c");
  EXPECT_EQ(s.Replace(',', ';'), 3);
  EXPECT_EQ(s, "a;b;;c");
  EXPECT_EQ(s.Replace(";;", "--"), 1);
  EXPECT_EQ(s.Replace(";", ""), 1);
  EXPECT_EQ(s, "ab--c");
  // An empty search text would match everywhere, so it counts as no match and the text stays as it
  // is.
  EXPECT_EQ(s.Replace("", "x"), 0);
  EXPECT_EQ(s.Replace("zz", "x"), 0);
  EXPECT_EQ(s.Replace("-", "--"), 2);  // no rescanning of inserted text
  EXPECT_EQ(s, "ab----c");
  EXPECT_EQ(s.Remove('-'), 4);
  // Insert returns the new length and clamps its index. After Remove the text is abc; X makes aXbc
  // (4), 99 appends end (7) and -3 puts < in front (8).
  EXPECT_EQ(s.Insert(1, 'X'), 4);
  EXPECT_EQ(s.Insert(99, "end"), 7);
  EXPECT_EQ(s.Insert(-3, "<"), 8);
  EXPECT_EQ(s, "<aXbcend");
  // Delete also returns the remaining length. Index 1 drops a, leaving <Xbcend; (5, 99) cuts to
  // <Xbce; 99 removes nothing; (-1, 2) starts at 0 and leaves bce.
  EXPECT_EQ(s.Delete(1), 7);
  EXPECT_EQ(s.Delete(5, 99), 5);
  EXPECT_EQ(s.Delete(99, 1), 5);
  EXPECT_EQ(s.Delete(-1, 2), 3);
  EXPECT_EQ(s, "bce");
  EXPECT_EQ(s.MakeUpper(), "BCE");
  EXPECT_EQ(s.MakeReverse(), "ECB");
  EXPECT_EQ(s.MakeLower(), "ecb");
}

TEST(CString, Buffer) {
  CString s("ab");
  char* p = s.GetBuffer(10);
  EXPECT_EQ(p[0], 'a');
  // GetBuffer(10) asks for ten characters besides the terminator, hence the limit of 11 bytes.
  std::snprintf(p, 11, "%s", "hello");
  // Without an argument the new length is found from the zero byte; until this call the string
  // doesn't know what was written through p.
  s.ReleaseBuffer();
  EXPECT_EQ(s, "hello");
  EXPECT_EQ(s.GetLength(), 5);
  p = s.GetBufferSetLength(3);
  p[2] = '!';
  s.ReleaseBuffer(3);
  EXPECT_EQ(s, "he!");
  s.GetBuffer(0);
  s.ReleaseBuffer(1);
  EXPECT_EQ(s, "h");
}

TEST(CString, Tokenize) {
  const CString s(",,a,bc,,d,");
  int pos = 0;
  std::string seen;
  // pos is the cursor that Tokenize moves forward. Testing it after each call, not the token,
  // keeps the empty text returned at the end out of the result. Leading, doubled and trailing
  // commas yield no empty tokens.
  for (CString t = s.Tokenize(",", pos); pos >= 0; t = s.Tokenize(",", pos)) seen += std::string(t.GetString()) + "|";
  EXPECT_EQ(seen, "a|bc|d|");
  pos = 0;
  // With no delimiters the whole text is one token; the second call finds nothing left and sets
  // pos to -1.
  EXPECT_EQ(s.Tokenize("", pos), s);
  EXPECT_EQ(s.Tokenize("", pos), "");
  EXPECT_EQ(pos, -1);
  pos = 99;
  EXPECT_EQ(s.Tokenize(",", pos), "");
  EXPECT_EQ(pos, -1);
}

TEST(CString, Comparison) {
  CString a("abc");
  EXPECT_EQ(a.Compare("abc"), 0);
  EXPECT_LT(a.Compare("abd"), 0);
  // Null compares like empty text, so abc is greater.
  EXPECT_GT(a.Compare(nullptr), 0);
  EXPECT_EQ(a.CompareNoCase("ABC"), 0);
  EXPECT_LT(a.CompareNoCase("ABD"), 0);
  EXPECT_EQ(a.Collate("abc"), 0);
  EXPECT_TRUE(a == "abc" && "abc" == a && a != "ab" && a == CString("abc"));
  EXPECT_TRUE(CString('x') == 'x' && a != 'a');
  EXPECT_TRUE(a < "abd" && "abb" < a && a > "ab" && a <= "abc" && a >= "abc" && CString("b") > a);
  CString s = "x" + a + 'y' + CString("z");
  s += '!';
  s += "?";
  EXPECT_EQ(s, "xabcyz!?");
  EXPECT_EQ('<' + a, "<abc");
}

}  // namespace
