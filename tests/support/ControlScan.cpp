#include "ControlScan.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <set>
#include <string_view>

namespace {

bool IsIdentStart(char C) { return std::isalpha(static_cast<unsigned char>(C)) || C == '_'; }
bool IsIdentChar(char C) { return std::isalnum(static_cast<unsigned char>(C)) || C == '_'; }
bool IsIdent(const std::string &Token) { return !Token.empty() && IsIdentStart(Token[0]); }

// The header's tokens without comments, preprocessor lines and the contents of
// literals (a literal becomes one token "\"\""), so that no brace or name inside
// them counts. "::" is one token; every other punctuation character is one.
std::vector<std::string> Tokens(const std::string &Text) {
  std::vector<std::string> tokens;
  const size_t n = Text.size();
  size_t i = 0;
  bool lineStart = true;
  while (i < n) {
    const char c = Text[i];
    if (c == '\n') {
      lineStart = true;
      ++i;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    if (lineStart && c == '#') {
      // A directive runs to the end of the line, continued by a backslash.
      while (i < n && Text[i] != '\n') i += (Text[i] == '\\' && i + 1 < n) ? 2 : 1;
      continue;
    }
    lineStart = false;
    if (Text.compare(i, 2, "//") == 0) {
      while (i < n && Text[i] != '\n') ++i;
    } else if (Text.compare(i, 2, "/*") == 0) {
      const size_t end = Text.find("*/", i + 2);
      i = end == std::string::npos ? n : end + 2;
    } else if (c == '"' || c == '\'') {
      for (++i; i < n && Text[i] != c; ++i)
        if (Text[i] == '\\') ++i;
      ++i;
      tokens.emplace_back("\"\"");
    } else if (IsIdentChar(c)) {
      const size_t start = i;
      while (i < n && IsIdentChar(Text[i])) ++i;
      tokens.push_back(Text.substr(start, i - start));
    } else if (Text.compare(i, 2, "::") == 0) {
      tokens.emplace_back("::");
      i += 2;
    } else {
      tokens.emplace_back(1, c);
      ++i;
    }
  }
  return tokens;
}

// A field's name: F and a capital (FHost), as against a control's (btnStart).
bool IsFieldName(const std::string &Name) {
  return Name.size() > 1 && Name[0] == 'F' && std::isupper(static_cast<unsigned char>(Name[1]));
}

// The names that one member declaration (its tokens up to the ";", without any
// braced initializer) declares as single pointers; none for anything else.
std::vector<std::string> PointerMembers(const std::vector<std::string> &Decl) {
  static const std::set<std::string_view> notData = {"static", "friend", "using", "typedef",  "enum",
                                                     "class",  "struct", "union", "template", "operator"};
  for (const std::string &t : Decl)
    if (t == "(" || notData.count(t)) return {};
  // Declarators split at commas outside template arguments, each without its
  // initializer.
  std::vector<std::vector<std::string>> declarators(1);
  int angle = 0;
  bool initializer = false;
  for (const std::string &t : Decl) {
    if (t == "<") ++angle;
    if (t == ">") --angle;
    if (angle == 0 && t == ",") {
      declarators.emplace_back();
      initializer = false;
      continue;
    }
    if (angle == 0 && t == "=") initializer = true;
    if (!initializer) declarators.back().push_back(t);
  }
  std::vector<std::string> names;
  // Attributes ([[maybe_unused]]) before the type change nothing.
  std::vector<std::string> &first = declarators.front();
  while (first.size() > 1 && first[0] == "[" && first[1] == "[") {
    const auto end = std::find(first.begin(), first.end(), "]");
    first.erase(first.begin(), end == first.end() ? end : std::min(end + 2, first.end()));
  }
  for (size_t d = 0; d < declarators.size(); ++d) {
    std::vector<std::string> &tokens = declarators[d];
    size_t i = 0;
    if (d == 0) {
      // The type: qualifiers, then a name that may be qualified; template
      // arguments make it another kind of member (a smart pointer, an array).
      while (i < tokens.size() && (tokens[i] == "const" || tokens[i] == "volatile" || tokens[i] == "mutable"))
        ++i;
      if (i >= tokens.size() || !IsIdent(tokens[i])) return {};
      ++i;
      while (i + 1 < tokens.size() && tokens[i] == "::" && IsIdent(tokens[i + 1])) i += 2;
    }
    if (tokens.size() != i + 2 || tokens[i] != "*" || !IsIdent(tokens[i + 1])) continue;
    if (!IsFieldName(tokens[i + 1])) names.push_back(tokens[i + 1]);
  }
  return names;
}

struct TScope {
  enum TKind { Namespace, Class, Other } Kind;
  std::string Name;   // the namespace's or class's, qualified
  bool Named = true;  // false for an anonymous namespace and what lies in it
};

class TScanner {
 public:
  explicit TScanner(const std::string &Header) : FTokens(Tokens(Header)) {}

  std::vector<TWindowControls> Run() {
    for (FPos = 0; FPos < FTokens.size();) {
      if (!FScopes.empty() && FScopes.back().Kind == TScope::Class)
        ClassBodyToken();
      else
        OuterToken();
    }
    std::erase_if(FWindows, [](const TWindowControls &W) { return W.Controls.empty(); });
    return FWindows;
  }

 private:
  const std::string &At(size_t Pos) const {
    static const std::string end;
    return Pos < FTokens.size() ? FTokens[Pos] : end;
  }
  std::string Prefix() const { return FScopes.empty() ? std::string() : FScopes.back().Name + "::"; }
  bool Named() const { return FScopes.empty() || FScopes.back().Named; }

  // Skips a balanced group that starts at FPos (with Open), e.g. template
  // parameters or a macro's arguments.
  void SkipGroup(const char *Open, const char *Close) {
    int depth = 0;
    do {
      if (At(FPos) == Open) ++depth;
      if (At(FPos) == Close) --depth;
      ++FPos;
    } while (depth > 0 && FPos < FTokens.size());
  }

  // At namespace scope, or in a function body or a braced block.
  void OuterToken() {
    const std::string &t = At(FPos);
    const bool inBlock = !FScopes.empty() && FScopes.back().Kind == TScope::Other;
    if (t == "{") {
      FScopes.push_back({TScope::Other, Prefix(), false});
      ++FPos;
    } else if (t == "}") {
      if (!FScopes.empty()) FScopes.pop_back();
      ++FPos;
    } else if (!inBlock && t == "namespace") {
      std::string name;
      for (++FPos; IsIdent(At(FPos)) || At(FPos) == "::"; ++FPos) name += At(FPos);
      if (At(FPos) == "{") {
        FScopes.push_back({TScope::Namespace, Prefix() + name, Named() && !name.empty()});
        ++FPos;
      }
    } else if (!inBlock && t == "template") {
      ++FPos;
      if (At(FPos) == "<") SkipGroup("<", ">");
      FTemplate = true;
    } else if (!inBlock && (t == "class" || t == "struct") && (FPos == 0 || At(FPos - 1) != "enum")) {
      ClassHead();
    } else {
      if (t == ";") FTemplate = false;
      ++FPos;
    }
  }

  // "class" or "struct": a definition opens a class scope; a declaration, a
  // template, an anonymous namespace's class and a plain struct (an aggregate
  // without a base, public by design) are passed over.
  void ClassHead() {
    const bool isStruct = At(FPos) == "struct";
    std::string name;
    for (++FPos; IsIdent(At(FPos)); ++FPos)
      if (At(FPos) != "final") name = At(FPos);
    const bool derived = At(FPos) == ":";
    if (derived)
      while (FPos < FTokens.size() && At(FPos) != "{" && At(FPos) != ";") ++FPos;
    if (At(FPos) != "{" || name.empty()) {
      FTemplate = false;
      return;
    }
    ++FPos;
    const bool checked = Named() && !FTemplate && (derived || !isStruct) &&
                         (FScopes.empty() || FScopes.back().Kind == TScope::Namespace);
    const std::string qualified = Prefix() + name;
    FTemplate = false;
    FScopes.push_back({TScope::Class, qualified, checked});
    if (checked) FWindows.push_back({qualified, {}});
    FCurrent = checked ? FWindows.size() - 1 : NoWindow;
    FStatement.clear();
  }

  // Directly in a class body: member declarations, access labels, functions
  // and nested types.
  void ClassBodyToken() {
    static const std::set<std::string_view> access = {"public", "private", "protected", "signals",
                                                      "Q_SIGNALS"};
    const std::string &t = At(FPos);
    if (t == "{") {
      // A function body, a nested type, a lambda in a default argument or a
      // braced initializer: none of it is a member of this class.
      ++FPos;
      SkipBlock();
      // After a function's body no ";" follows: what comes next is a new member.
      const auto opened = std::count(FStatement.begin(), FStatement.end(), "(");
      if (opened > 0 && opened == std::count(FStatement.begin(), FStatement.end(), ")")) FStatement.clear();
    } else if (t == "}") {
      FScopes.pop_back();
      FStatement.clear();
      FCurrent = NoWindow;
      ++FPos;
    } else if (t == ";") {
      if (FCurrent != NoWindow)
        for (std::string &name : PointerMembers(FStatement))
          FWindows[FCurrent].Controls.push_back(std::move(name));
      FStatement.clear();
      ++FPos;
    } else if (access.count(t) && FStatement.empty()) {
      // An access label, Qt's among them ("public slots:").
      ++FPos;
      while (At(FPos) == "slots" || At(FPos) == "Q_SLOTS") ++FPos;
      if (At(FPos) == ":") ++FPos;
    } else if (t.rfind("Q_", 0) == 0 && FStatement.empty()) {
      // Qt's class macros end without a ";".
      ++FPos;
      if (At(FPos) == "(") SkipGroup("(", ")");
    } else {
      FStatement.push_back(t);
      ++FPos;
    }
  }

  // Skips to the end of the block just opened, whatever it holds.
  void SkipBlock() {
    for (int depth = 1; FPos < FTokens.size() && depth > 0; ++FPos) {
      if (At(FPos) == "{") ++depth;
      if (At(FPos) == "}") --depth;
    }
  }

  std::vector<std::string> FTokens;
  size_t FPos = 0;
  std::vector<TScope> FScopes;
  std::vector<TWindowControls> FWindows;
  static constexpr size_t NoWindow = size_t(-1);
  size_t FCurrent = NoWindow;  // the window whose body the scan is in
  std::vector<std::string> FStatement;
  bool FTemplate = false;
};

}  // namespace

std::vector<TWindowControls> ScanControls(const std::string &Header) { return TScanner(Header).Run(); }

std::string PrivateControlsCheck(const std::vector<TScannedHeader> &Headers) {
  std::set<std::string> includes, names;
  for (const TScannedHeader &h : Headers)
    if (!h.Windows.empty()) {
      includes.insert(h.Include);
      for (const TWindowControls &w : h.Windows) names.insert(w.Controls.begin(), w.Controls.end());
    }
  std::string text =
      "// Made by private_controls_gen from the window headers at each build: every\n"
      "// control of every window class stays private (PrivateControls.h).\n"
      "#pragma once\n\n#include \"PrivateControls.h\"\n";
  for (const std::string &i : includes) text += "#include \"" + i + "\"\n";
  text += "\nnamespace {\n\n";
  for (const std::string &n : names) text += "ROVANTA_REACHABLE(" + n + ");\n";
  for (const TScannedHeader &h : Headers)
    for (const TWindowControls &w : h.Windows) {
      text += "\n// " + w.Class + " (" + h.Include + ")\n";
      for (const std::string &c : w.Controls) text += "ROVANTA_ASSERT_PRIVATE(" + w.Class + ", " + c + ");\n";
    }
  text += "\n}  // namespace\n";
  return text;
}
