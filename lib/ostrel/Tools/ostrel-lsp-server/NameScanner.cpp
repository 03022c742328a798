//===- NameScanner.cpp - The `@name` tokens of a document -----------------===//
//
// A lexer for the little of the syntax that decides where a symbol name
// stands: line comments and string literals hide what they hold, a quoted
// name may hold any character, and `@a::@b` is one pair.
//
//===----------------------------------------------------------------------===//

#include "NameScanner.h"

#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/StringExtras.h"

using namespace vantric::ostrel::lspserver;
using llvm::SMLoc;
using llvm::SMRange;
using llvm::StringRef;

// The bare-name check and the scanner share this set, so both agree on which characters continue
// an unquoted name.
bool vantric::ostrel::lspserver::isSymbolNameChar(char c) {
  return llvm::isAlnum(c) || c == '_' || c == '$' || c == '.';
}

// The first character is held to a stricter rule than the rest: `a1` passes, `1a` and `$a` do not,
// though the scanner still makes a token of `@1a`.
bool vantric::ostrel::lspserver::isBareSymbolName(StringRef name) {
  if (name.empty() || !(llvm::isAlpha(name[0]) || name[0] == '_'))
    return false;
  return llvm::all_of(name.drop_front(), isSymbolNameChar);
}

std::vector<NameToken>
vantric::ostrel::lspserver::scanNameTokens(StringRef text) {
  std::vector<NameToken> tokens;
  const char *p = text.begin(), *end = text.end();
  auto skipSpace = [&](const char *q) {
    while (q != end && (*q == ' ' || *q == '\t' || *q == '\n' || *q == '\r'))
      ++q;
    return q;
  };
  while (p != end) {
    char c = *p;
    if (c == '/' && p + 1 != end && p[1] == '/') {
      while (p != end && *p != '\n')
        ++p;
      continue;
    }
    if (c == '"') {
      // A backslash takes the next character with it, so `\"` does not close the string. Stopping
      // at a newline keeps an unclosed quote from hiding the lines below.
      for (++p; p != end && *p != '"' && *p != '\n'; ++p)
        if (*p == '\\' && p + 1 != end)
          ++p;
      if (p != end)
        ++p;
      continue;
    }
    if (c != '@') {
      ++p;
      continue;
    }
    const char *start = p++;
    NameToken token;
    if (p != end && *p == '"') {
      const char *nameStart = ++p;
      while (p != end && *p != '"' && *p != '\n')
        p += (*p == '\\' && p + 1 != end) ? 2 : 1;
      // Escapes stay as written: `@"a\"b"` gives the name `a\"b`, backslash included.
      token.name = StringRef(nameStart, p - nameStart);
      if (p != end && *p == '"')
        ++p;
    } else {
      const char *nameStart = p;
      while (p != end && isSymbolNameChar(*p))
        ++p;
      // A lone `@` gives no token; `p` is already past it, so the scan moves on.
      if (p == nameStart)
        continue;
      token.name = StringRef(nameStart, p - nameStart);
    }
    token.range =
        SMRange(SMLoc::getFromPointer(start), SMLoc::getFromPointer(p));
    // The lookahead leaves `p` in place, so `@a :: @b` yields two tokens, with only the first
    // marked as a pair head.
    const char *next = skipSpace(p);
    if (next + 1 < end && next[0] == ':' && next[1] == ':') {
      const char *q = skipSpace(next + 2);
      token.pairHead = q != end && *q == '@';
    }
    tokens.push_back(token);
  }
  return tokens;
}
