#include "engine/json/Json.h"

#include <charconv>
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Utf8.h"

namespace engine::json {
namespace {

// Floats are parsed straight to single precision (the parser calls strtof on the digits).
// Going through double first rounds twice, and the shortest text of at least one float
// (7.038531e-26) then comes back as its neighbour.
using Dom = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

const Dom& AsDom(const void* p) { return *static_cast<const Dom*>(p); }

constexpr char32_t kReplacement = 0xFFFD;

void AppendUnitEscape(std::string& out, unsigned unit) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u";
  out += kHex[(unit >> 12) & 0xF];
  out += kHex[(unit >> 8) & 0xF];
  out += kHex[(unit >> 4) & 0xF];
  out += kHex[unit & 0xF];
}

bool IsJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The four hex digits after a backslash and u/U at s[i], or -1.
int UnitEscapeAt(std::string_view s, std::size_t i) {
  if (i + 6 > s.size() || s[i] != '\\' || (s[i + 1] != 'u' && s[i + 1] != 'U')) return -1;
  int unit = 0;
  for (std::size_t k = 2; k < 6; ++k) {
    const int d = HexDigit(s[i + k]);
    if (d < 0) return -1;
    unit = unit * 16 + d;
  }
  return unit;
}

std::string Plural(std::size_t n, const char* what) { return std::to_string(n) + " " + what; }

}  // namespace

std::string UnescapeUnicode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] != '\\') {
      out += s[i++];
      continue;
    }
    const int unit = UnitEscapeAt(s, i);
    if (unit < 0) {
      // Any other escape, an escaped backslash included, goes over whole: the u after "\\" is text.
      out += s[i++];
      if (i < s.size()) out += s[i++];
      continue;
    }
    if (unit < 0x20 || unit == '"' || unit == '\\') {
      // As a raw character these would end the string or make the JSON invalid.
      out.append(s.substr(i, 6));
      i += 6;
      continue;
    }
    i += 6;
    char32_t cp = static_cast<char32_t>(unit);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      const int low = UnitEscapeAt(s, i);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
        i += 6;
      } else {
        cp = kReplacement;
      }
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      cp = kReplacement;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

namespace detail {

// ---- Writer ----

Writer::Writer(Style style) : pretty_(style == Style::Record), ascii_(style == Style::Compact) { out_.reserve(256); }

void Writer::NewLine(std::size_t depth) {
  out_ += '\n';
  out_.append(depth * 2, ' ');
}

void Writer::BeforeValue() {
  if (stack_.empty() || !stack_.back().array) return;  // top level, or after a key
  Frame& f = stack_.back();
  if (!f.empty) out_ += ',';
  f.empty = false;
  if (pretty_) NewLine(stack_.size());
}

void Writer::Close(char c) {
  const Frame f = stack_.back();
  stack_.pop_back();
  if (pretty_ && !f.empty) NewLine(stack_.size());
  out_ += c;
}

void Writer::BeginObject() {
  BeforeValue();
  out_ += '{';
  stack_.push_back({false, true});
}

void Writer::Key(std::string_view name) {
  Frame& f = stack_.back();
  if (!f.empty) out_ += ',';
  f.empty = false;
  if (pretty_) NewLine(stack_.size());
  String(name);  // BeforeValue does nothing inside an object
  out_ += pretty_ ? ": " : ":";
}

void Writer::EndObject() { Close('}'); }

void Writer::BeginArray() {
  BeforeValue();
  out_ += '[';
  stack_.push_back({true, true});
}

void Writer::EndArray() { Close(']'); }

void Writer::Bool(bool v) {
  BeforeValue();
  out_ += v ? "true" : "false";
}

void Writer::Int(std::int64_t v) {
  BeforeValue();
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out_.append(buf, r.ptr);
}

void Writer::Uint(std::uint64_t v) {
  BeforeValue();
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out_.append(buf, r.ptr);
}

void Writer::Float(float v) {
  BeforeValue();
  if (!std::isfinite(v)) {
    // JSON has no NaN or infinity; null reads back as "no value", so the member keeps its default.
    out_ += "null";
    return;
  }
  if (v == 0 && std::signbit(v)) {
    out_ += "-0.0";  // "-0" would be read as the integer 0 and lose its sign
    return;
  }
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);  // shortest digits that read back exactly
  out_.append(buf, r.ptr);
}

void Writer::String(std::string_view v) {
  BeforeValue();
  out_ += '"';
  std::size_t i = 0;
  while (i < v.size()) {
    const char c = v[i];
    const auto uc = static_cast<unsigned char>(c);
    if (uc >= 0x20 && uc < 0x80) {
      if (c == '"' || c == '\\') out_ += '\\';
      out_ += c;
      ++i;
      continue;
    }
    if (uc < 0x20) {
      switch (c) {
        case '\b': out_ += "\\b"; break;
        case '\f': out_ += "\\f"; break;
        case '\n': out_ += "\\n"; break;
        case '\r': out_ += "\\r"; break;
        case '\t': out_ += "\\t"; break;
        default: AppendUnitEscape(out_, uc); break;
      }
      ++i;
      continue;
    }
    char32_t cp = 0;
    std::size_t len = ReadUtf8(v, i, cp);
    const bool stray = len == 0;
    if (stray) {
      // A stray byte must not make the file unreadable; it is written as U+FFFD.
      cp = kReplacement;
      len = 1;
    }
    if (!ascii_) {
      if (stray) AppendUtf8(out_, cp);
      else out_.append(v.substr(i, len));
    } else if (cp < 0x10000) {
      AppendUnitEscape(out_, static_cast<unsigned>(cp));
    } else {
      const char32_t x = cp - 0x10000;
      AppendUnitEscape(out_, static_cast<unsigned>(0xD800 + (x >> 10)));
      AppendUnitEscape(out_, static_cast<unsigned>(0xDC00 + (x & 0x3FF)));
    }
    i += len;
  }
  out_ += '"';
}

// ---- Node ----

Node::Type Node::type() const {
  switch (AsDom(p_).type()) {
    case Dom::value_t::boolean: return Type::Bool;
    case Dom::value_t::number_integer: return Type::Integer;
    case Dom::value_t::number_unsigned: return Type::Unsigned;
    case Dom::value_t::number_float: return Type::Float;
    case Dom::value_t::string: return Type::String;
    case Dom::value_t::array: return Type::Array;
    case Dom::value_t::object: return Type::Object;
    default: return Type::Null;  // null, and the binary/discarded kinds a text parse never makes
  }
}

bool Node::AsBool() const { return AsDom(p_).get<bool>(); }
std::int64_t Node::AsInt() const { return AsDom(p_).get<std::int64_t>(); }
std::uint64_t Node::AsUint() const { return AsDom(p_).get<std::uint64_t>(); }
float Node::AsFloat() const { return AsDom(p_).get<float>(); }
const std::string& Node::AsString() const { return AsDom(p_).get_ref<const std::string&>(); }
std::size_t Node::Size() const { return AsDom(p_).size(); }
Node Node::At(std::size_t i) const { return Node(&AsDom(p_)[i]); }

const void* Node::Find(std::string_view key) const {
  const Dom& d = AsDom(p_);
  const auto it = d.find(key);
  return it == d.end() ? nullptr : &*it;
}

const char* Node::TypeName() const {
  switch (type()) {
    case Type::Null: return "null";
    case Type::Bool: return "a boolean";
    case Type::Integer:
    case Type::Unsigned: return "an integer";
    case Type::Float: return "a number";
    case Type::String: return "a string";
    case Type::Array: return "an array";
    case Type::Object: return "an object";
  }
  return "a value";
}

// ---- Document ----

struct Document::Impl {
  Dom root;
};

Document::Document() : impl_(std::make_unique<Impl>()) {}
Document::~Document() = default;

Node Document::Root() const { return Node(&impl_->root); }

ReadResult Failure(ReadError error, std::string message) {
  ReadResult r;
  r.status = ReadStatus::Failed;
  r.error = error;
  r.message = std::move(message);
  return r;
}

namespace {

ReadResult NoRecord(std::string message) {
  ReadResult r;
  r.status = ReadStatus::NoRecord;
  r.message = std::move(message);
  return r;
}

// One pass before the parser sees the text: encoding and nesting are checked here, without
// recursion, so that no text can drive the parser or the value tree deep enough to hurt.
ReadResult CheckText(std::string_view text, bool& blank) {
  blank = true;
  int depth = 0;
  bool inString = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (static_cast<unsigned char>(c) >= 0x80) {
      char32_t cp = 0;
      const std::size_t len = ReadUtf8(text, i, cp);
      if (len == 0) return Failure(ReadError::Encoding, "invalid UTF-8 at byte " + std::to_string(i));
      blank = false;
      i += len;
      continue;
    }
    // The parser takes a NUL byte for the end of the text and would not look at what follows it.
    if (c == '\0') return Failure(ReadError::Syntax, "a NUL byte at byte " + std::to_string(i));
    ++i;
    if (inString) {
      if (c == '\\' && i < text.size() && static_cast<unsigned char>(text[i]) < 0x80)
        ++i;  // skip the escaped character; a non-ASCII one is checked as UTF-8 and left to the parser
      else if (c == '"') inString = false;
      continue;
    }
    if (IsJsonSpace(c)) continue;
    blank = false;
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth)
        return Failure(ReadError::TooDeep,
                       "nesting deeper than " + std::to_string(kMaxDepth) + " levels at byte " + std::to_string(i - 1));
    } else if (c == ']' || c == '}') {
      if (depth > 0) --depth;
    }
  }
  return {};
}

std::string ParserMessage(const std::exception& e) {
  // "[json.exception.parse_error.101] parse error at line 1, ..." reads better without the tag.
  std::string_view m = e.what();
  if (!m.empty() && m.front() == '[') {
    const auto close = m.find("] ");
    if (close != std::string_view::npos) m.remove_prefix(close + 2);
  }
  // The parser quotes the token it stopped in, which may be as long as the text ("last read:
  // '"xxxx…" for a string never closed): the message says where, not all of it again.
  return Excerpt(m, 160);
}

}  // namespace

ReadResult Document::Parse(std::string_view text) {
  if (text.size() > kMaxTextBytes)
    return Failure(ReadError::TooLarge, "the text is " + Plural(text.size(), "bytes") + ", more than the limit of " +
                                            Plural(kMaxTextBytes, "bytes"));
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  bool blank = true;
  ReadResult checked = CheckText(text, blank);
  if (!checked.IsOk()) return checked;
  if (blank) return NoRecord("the text is empty");
  try {
    impl_->root = Dom::parse(text.begin(), text.end());
  } catch (const Dom::out_of_range& e) {
    return Failure(ReadError::OutOfRange, ParserMessage(e));
  } catch (const Dom::exception& e) { return Failure(ReadError::Syntax, ParserMessage(e)); }
  if (impl_->root.is_null()) return NoRecord("the text is null");
  return {};
}

// ---- ReadContext ----

void ReadContext::Fail(ReadError error, std::string_view what) {
  if (IsFailed()) return;
  std::string message;
  if (!path_.empty()) {
    message = "member \"";
    message += path_;
    message += "\": ";
  }
  message += what;
  result_ = Failure(error, std::move(message));
}

void ReadContext::Expected(const char* wanted, const Node& found) {
  std::string what = "expected ";
  what += wanted;
  what += ", found ";
  if (found.type() == Node::Type::Float) {
    // "a number" would not say why 1e20 or 3.5 is no integer; the value does.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, found.AsFloat());
    what += "the number ";
    what.append(buf, r.ptr);
  } else {
    what += found.TypeName();
  }
  Fail(ReadError::WrongType, what);
}

std::size_t ReadContext::PushMember(std::string_view name) {
  const std::size_t mark = path_.size();
  if (!path_.empty()) path_ += '.';
  path_ += name;
  return mark;
}

std::size_t ReadContext::PushIndex(std::size_t index) {
  const std::size_t mark = path_.size();
  path_ += '[';
  path_ += std::to_string(index);
  path_ += ']';
  return mark;
}

}  // namespace detail
}  // namespace engine::json
