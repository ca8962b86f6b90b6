// QuoteForTerminal: what reaches the terminal for hostile, malformed and long texts.
#include "io/terminal_quote.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>

namespace quorvex {
namespace {

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int k = 0; k < n; ++k) out += s;
  return out;
}

// A text and its quote, checked by one loop.
struct Case {
  const char* name;
  std::string text, quoted;
};

void ExpectQuotes(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(QuoteForTerminal(c.text), c.quoted) << c.name;
  }
}

TEST(QuoteForTerminal, ShowsPrintableTextAsItIs) {
  ExpectQuotes({
      {"plain path", "/tmp/frame.png", "'/tmp/frame.png'"},
      {"empty", "", "''"},
      {"spaces and quotes", "my 'best' frame.png", "'my 'best' frame.png'"},
      {"accented letters", "caf\xc3\xa9.png", "'caf\xc3\xa9.png'"},
      {"four-byte character", "\xf0\x9f\x8e\xa8.png", "'\xf0\x9f\x8e\xa8.png'"},
  });
}

TEST(QuoteForTerminal, EscapesWhatATerminalWouldActOn) {
  ExpectQuotes({
      {"line breaks, tab, NUL, DEL, escape sequence",
       std::string("--x\n\r\t") + '\0' + "\x7f\x1b[2J", "'--x\\x0a\\x0d\\x09\\x00\\x7f\\x1b[2J'"},
      {"a forged second line", "a.png\nquorvex-render: done", "'a.png\\x0aquorvex-render: done'"},
      {"backslash, so an escape always means a byte", "a\\x1b", "'a\\\\x1b'"},
      {"C1 control sequence introducer", "a\xc2\x9b" "31m", "'a\\xc2\\x9b31m'"},
      {"right-to-left override", "gnp\xe2\x80\xae.exe", "'gnp\\xe2\\x80\\xae.exe'"},
      {"first strong isolate", "\xe2\x81\xa8x", "'\\xe2\\x81\\xa8x'"},
      {"lone byte 0xFF", "a\xff", "'a\\xff'"},
      {"stray continuation byte", "\x80z", "'\\x80z'"},
      {"lead byte at the end", "z\xc3", "'z\\xc3'"},
      {"lead byte before ASCII", "\xc3z", "'\\xc3z'"},
      {"overlong slash", "\xc0\xaf", "'\\xc0\\xaf'"},
      {"surrogate", "\xed\xa0\x80", "'\\xed\\xa0\\x80'"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "'\\xf4\\x90\\x80\\x80'"},
  });
}

TEST(QuoteForTerminal, ShortensInTheMiddleOnCharacterBoundaries) {
  const std::string ellipsis = "\xe2\x80\xa6";
  ExpectQuotes({
      {"exactly the limit", std::string(80, 'a'), "'" + std::string(80, 'a') + "'"},
      {"one byte over", std::string(81, 'a'), "'" + std::string(40, 'a') + ellipsis + std::string(40, 'a') + "'"},
      {"long option", "--" + std::string(10000, 'a'),
       "'--" + std::string(38, 'a') + ellipsis + std::string(40, 'a') + "'"},
      // 'é' is two bytes: 20 of them fill each half exactly.
      {"two-byte characters", Repeat("\xc3\xa9", 60),
       "'" + Repeat("\xc3\xa9", 20) + ellipsis + Repeat("\xc3\xa9", 20) + "'"},
      // Shifted by three bytes, the start keeps 18 whole characters (39 bytes), not half a 19th.
      {"two-byte characters, odd start", "--x" + Repeat("\xc3\xa9", 40),
       "'--x" + Repeat("\xc3\xa9", 18) + ellipsis + Repeat("\xc3\xa9", 20) + "'"},
      {"escapes are never cut", std::string(100, '\x06'),
       "'" + Repeat("\\x06", 10) + ellipsis + Repeat("\\x06", 10) + "'"},
      {"the file name stays visible", "/srv/" + std::string(200, 'd') + "/frame.png",
       "'/srv/" + std::string(35, 'd') + ellipsis + std::string(30, 'd') + "/frame.png'"},
  });
  EXPECT_EQ(QuoteForTerminal(std::string(30, 'b'), 10), "'bbbbb" + ellipsis + "bbbbb'");
}

// Whatever the bytes: a short line of well-formed UTF-8 without a control character.
TEST(QuoteForTerminal, AnyBytesGiveAShortCleanLine) {
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    std::string text(std::size_t(random() % 300), '\0');
    for (char& c : text) c = char(random() % 256);
    const std::string quoted = QuoteForTerminal(text);
    ASSERT_LE(quoted.size(), kQuoteMaxBytes + 5);
    for (std::size_t k = 0; k < quoted.size();) {
      const auto b = static_cast<unsigned char>(quoted[k]);
      ASSERT_TRUE(b >= 0x20 && b != 0x7f) << "byte " << int(b) << " in " << quoted;
      // The only non-ASCII bytes left are whole characters that were in the text, or
      // the ellipsis; a lead byte is followed by its continuation bytes.
      std::size_t n = b < 0x80 ? 1 : b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : 2;
      ASSERT_GE(b < 0x80 ? 0xc2 : b, 0xc2) << quoted;
      ASSERT_LE(k + n, quoted.size()) << quoted;
      for (std::size_t j = 1; j < n; ++j) {
        ASSERT_EQ(static_cast<unsigned char>(quoted[k + j]) & 0xc0, 0x80) << quoted;
      }
      k += n;
    }
  }
}

}  // namespace
}  // namespace quorvex
