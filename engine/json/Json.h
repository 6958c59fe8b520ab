#pragma once
// JSON for save records and small lists, driven by each record's one list of fields.
//
// A record lists its fields once, in declaration order, with one member template:
//
//   struct GameRecord {
//     游戏mode mode{}; int32_t 块数 = 0; float 时间 = 0; int32_t 分数 = 0;
//     template <class V> void Fields(V& v) { v("mode", mode); v("块数", 块数); v("时间", 时间); v("分数", 分数); }
//   };
//
// A derived record calls its base's Fields where it wants the base members to stand
// (`SaveData::Fields(v);`). One non-const Fields is all a record needs: writing from a const
// record calls it through a const_cast, and the writer only ever reads the members it is handed.
// (A record may declare `Fields(V&) const` instead, but then it can only be written, not read.)
//
// Field types: bool; integers (int32_t and friends, not char); float; std::string (UTF-8);
// enums (stored as their integer value, any value, listed or not); nested records (anything with
// Fields); std::vector of any of these. Floating members are float: the reader parses the digits
// straight to single precision, so a float read back is bit-for-bit the float that was written.
//
// Two written forms:
//  - the record file form (ToRecordText): indented two spaces, members in declaration order,
//    text as plain UTF-8, floats as the shortest digits that read back to the same float;
//  - the compact form (ToCompactText): no whitespace, every non-ASCII character escaped as
//    \uXXXX (UTF-16 units, surrogate pairs above U+FFFF). This is the form the archive list and the
//    other list files start from; UnescapeUnicode turns the escapes back into UTF-8 afterwards.
// Both readers accept any JSON text; they differ only in what the top level must be.
//
// Reading never throws and never crashes on outside input. Every read ends in one of three
// outcomes (ReadStatus):
//  - Ok:       the text held a value of the right shape and the target took it over. Members are
//              matched by name; members the record does not have are ignored; a member that is
//              missing, or null, leaves the target's member as it was (pass a freshly constructed
//              record to get its constructor values). An array replaces the whole vector; its
//              elements start freshly constructed (a null element stays so).
//  - NoRecord: the text is empty, only white space, or the JSON literal null. Nothing was read and
//              the target is untouched. Save records treat this as a damaged file (a warning).
//  - Failed:   the text could not be read: too large, invalid UTF-8, nested too deeply, not JSON,
//              or a value of the wrong type or range. The target is untouched (every value is
//              checked before any is stored) and `message` says what went wrong and where.
// A leading UTF-8 byte-order mark is skipped.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::json {

// Save files are a few hundred bytes; anything near this is not ours and is refused before parsing.
inline constexpr std::size_t kMaxTextBytes = 8u * 1024u * 1024u;
// Records nest three levels deep. The limit keeps every recursive step (ours and the parser's
// value handling) far from the stack's end, sanitizers included.
inline constexpr int kMaxDepth = 512;

enum class ReadStatus { Ok, NoRecord, Failed };

enum class ReadError {
  None,        // Ok or NoRecord
  TooLarge,    // more than kMaxTextBytes, or memory ran out
  Encoding,    // not valid UTF-8
  TooDeep,     // arrays/objects nested deeper than kMaxDepth
  Syntax,      // not JSON
  WrongType,   // a value of the wrong JSON type (top level included)
  OutOfRange,  // a number that does not fit its member
  Internal,    // anything else thrown while reading (a record's own constructor, say)
};

struct ReadResult {
  ReadStatus status = ReadStatus::Ok;
  ReadError error = ReadError::None;
  std::string message;  // empty when Ok

  bool IsOk() const noexcept { return status == ReadStatus::Ok; }
  bool IsNoRecord() const noexcept { return status == ReadStatus::NoRecord; }
  bool IsFailed() const noexcept { return status == ReadStatus::Failed; }
};

namespace detail {

struct AnyFieldVisitor {
  template <class U>
  void operator()(std::string_view, U&) const {}
};

}  // namespace detail

template <class T>
concept Record = std::is_class_v<T> && requires(T& t, detail::AnyFieldVisitor& v) { t.Fields(v); };

// The text of a record in the record file form (indented, Chinese as itself, no trailing newline).
template <Record T>
std::string ToRecordText(const T& record);

// Reads a record from text into `record` (see the outcomes above). The top level must be an object.
template <Record T>
ReadResult ReadRecordText(std::string_view text, T& record) noexcept;

// A freshly constructed T with the text read into it, or nothing (NoRecord or Failed; the outcome
// goes to *result when given).
template <Record T>
std::optional<T> FromRecordText(std::string_view text, ReadResult* result = nullptr) noexcept;

// The compact form of any supported value: a record, a vector, a string, a number, an enum, a bool.
template <class T>
std::string ToCompactText(const T& value);

// Reads any supported value from text: a vector from an array, a record from an object, and so on.
template <class T>
ReadResult ReadCompactText(std::string_view text, T& value) noexcept;

template <class T>
std::optional<T> FromCompactText(std::string_view text, ReadResult* result = nullptr) noexcept;

// The unescape step applied to compact text before it is written out: every \uXXXX (u or U, hex
// digits in either case) becomes the UTF-8 of that UTF-16 unit, and a high/low surrogate pair of
// escapes becomes the one astral character. So ["a","\u5b58\u6863"] becomes ["a","存档"].
// Everything else is copied as it stands, and so that the text stays valid JSON with the same
// meaning, two kinds of escape stay escaped:
//  - one whose unit is a control character (below U+0020), a quote or a backslash: as raw
//    characters they would end the string or make it invalid;
//  - a "\u" whose backslash is itself escaped: "\\u4e2d" in the text is the six characters \u4e2d.
// A surrogate escape without its partner becomes U+FFFD, so the result is valid UTF-8 wherever the
// input was.
std::string UnescapeUnicode(std::string_view text);

// ---------------------------------------------------------------------------------------------
// Implementation. Nothing below is meant to be called directly.

namespace detail {

template <class>
inline constexpr bool kDependentFalse = false;

template <class U>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class U>
inline constexpr bool kIsInteger = std::is_integral_v<U> && !std::is_same_v<U, bool> && !std::is_same_v<U, char> &&
                                   !std::is_same_v<U, wchar_t> && !std::is_same_v<U, char8_t> &&
                                   !std::is_same_v<U, char16_t> && !std::is_same_v<U, char32_t>;

enum class Style { Record, Compact };

// Written by hand rather than through nlohmann's dump, which cannot give the stored forms: dump
// writes an object's members in its container's order (sorted for the map the reader uses), not
// in declaration order; it gives a whole float a ".0" ("7.0" where the files hold "7"); and it
// needs the whole value tree built first, where this writer streams straight from the record.
class Writer {
 public:
  explicit Writer(Style style);
  void BeginObject();
  void Key(std::string_view name);
  void EndObject();
  void BeginArray();
  void EndArray();
  void Bool(bool v);
  void Int(std::int64_t v);
  void Uint(std::uint64_t v);
  void Float(float v);
  void String(std::string_view v);
  std::string Take() { return std::move(out_); }

 private:
  struct Frame {
    bool array;
    bool empty;
  };
  void BeforeValue();
  void NewLine(std::size_t depth);
  void Close(char c);

  std::string out_;
  bool pretty_;
  bool ascii_;
  std::vector<Frame> stack_;
};

template <class U>
void WriteValue(Writer& w, const U& v);

class RecordWriter {
 public:
  explicit RecordWriter(Writer& w) : w_(w) {}
  template <class U>
  void operator()(std::string_view name, const U& member) {
    w_.Key(name);
    WriteValue(w_, member);
  }

 private:
  Writer& w_;
};

template <class U>
void WriteValue(Writer& w, const U& v) {
  if constexpr (std::is_same_v<U, bool>) {
    w.Bool(v);
  } else if constexpr (std::is_enum_v<U>) {
    WriteValue(w, static_cast<std::underlying_type_t<U>>(v));
  } else if constexpr (kIsInteger<U>) {
    if constexpr (std::is_signed_v<U>) w.Int(static_cast<std::int64_t>(v));
    else w.Uint(static_cast<std::uint64_t>(v));
  } else if constexpr (std::is_same_v<U, float>) {
    w.Float(v);
  } else if constexpr (std::is_same_v<U, std::string>) {
    w.String(v);
  } else if constexpr (IsVector<U>::value) {
    w.BeginArray();
    for (const typename U::value_type& e : v) WriteValue(w, e);
    w.EndArray();
  } else if constexpr (Record<U>) {
    w.BeginObject();
    RecordWriter rw(w);
    // Fields is the record's one non-const list; RecordWriter only reads through it.
    const_cast<U&>(v).Fields(rw);
    w.EndObject();
  } else {
    static_assert(kDependentFalse<U>,
                  "engine::json: unsupported field type (use bool, an integer, float, std::string, "
                  "an enum, a record with Fields, or std::vector of these)");
  }
}

// A view of one parsed JSON value; valid while its Document lives.
class Node {
 public:
  enum class Type { Null, Bool, Integer, Unsigned, Float, String, Array, Object };
  explicit Node(const void* p) : p_(p) {}
  Type type() const;
  bool AsBool() const;
  std::int64_t AsInt() const;
  std::uint64_t AsUint() const;
  float AsFloat() const;
  const std::string& AsString() const;
  std::size_t Size() const;                      // arrays
  Node At(std::size_t i) const;                  // arrays
  const void* Find(std::string_view key) const;  // objects: the member's node, or null; last duplicate wins
  const char* TypeName() const;                  // "an object", "a string", ... for messages

 private:
  const void* p_;
};

class Document {
 public:
  Document();
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;
  // Size, encoding and depth checks, then the parse. Ok means Root() holds a non-null value.
  ReadResult Parse(std::string_view text);
  Node Root() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class ReadContext {
 public:
  bool IsFailed() const { return result_.IsFailed(); }
  void Fail(ReadError error, std::string_view what);
  void Expected(const char* wanted, const Node& found);
  std::size_t PushMember(std::string_view name);
  std::size_t PushIndex(std::size_t index);
  void Pop(std::size_t mark) { path_.resize(mark); }
  ReadResult Take() { return std::move(result_); }

 private:
  ReadResult result_;
  std::string path_;  // e.g. 最佳游戏记录[0].时间
};

ReadResult Failure(ReadError error, std::string message);

template <class I>
bool ReadInteger(const Node& n, I& out, ReadContext& ctx) {
  switch (n.type()) {
    case Node::Type::Unsigned: {
      const std::uint64_t u = n.AsUint();
      if (!std::in_range<I>(u)) break;
      out = static_cast<I>(u);
      return true;
    }
    case Node::Type::Integer: {
      const std::int64_t s = n.AsInt();
      if (!std::in_range<I>(s)) break;
      out = static_cast<I>(s);
      return true;
    }
    default: ctx.Expected("an integer", n); return false;
  }
  ctx.Fail(ReadError::OutOfRange, "the number does not fit (" + std::to_string(std::numeric_limits<I>::min()) + " to " +
                                      std::to_string(std::numeric_limits<I>::max()) + ")");
  return false;
}

template <bool Apply, class U>
void ReadValue(const Node& n, U& target, ReadContext& ctx);

template <bool Apply>
class RecordReader {
 public:
  RecordReader(const Node& object, ReadContext& ctx) : object_(object), ctx_(ctx) {}
  template <class U>
  void operator()(std::string_view name, U& member) {
    static_assert(!std::is_const_v<U>, "engine::json: reading a record needs a non-const Fields");
    if (ctx_.IsFailed()) return;
    const void* found = object_.Find(name);
    if (found == nullptr) return;
    const Node value(found);
    if (value.type() == Node::Type::Null) return;
    const std::size_t mark = ctx_.PushMember(name);
    ReadValue<Apply>(value, member, ctx_);
    ctx_.Pop(mark);
  }

 private:
  const Node& object_;
  ReadContext& ctx_;
};

// Apply = false only checks; Apply = true stores. Reading runs both, so a failure stores nothing.
template <bool Apply, class U>
void ReadValue(const Node& n, U& target, ReadContext& ctx) {
  if constexpr (std::is_same_v<U, bool>) {
    if (n.type() != Node::Type::Bool) return ctx.Expected("a boolean", n);
    if constexpr (Apply) target = n.AsBool();
  } else if constexpr (std::is_enum_v<U>) {
    std::underlying_type_t<U> v{};
    if (!ReadInteger(n, v, ctx)) return;
    if constexpr (Apply) target = static_cast<U>(v);
  } else if constexpr (kIsInteger<U>) {
    U v{};
    if (!ReadInteger(n, v, ctx)) return;
    if constexpr (Apply) target = v;
  } else if constexpr (std::is_same_v<U, float>) {
    float v = 0;
    switch (n.type()) {
      case Node::Type::Float: v = n.AsFloat(); break;
      case Node::Type::Integer: v = static_cast<float>(n.AsInt()); break;
      case Node::Type::Unsigned: v = static_cast<float>(n.AsUint()); break;
      default: return ctx.Expected("a number", n);
    }
    if constexpr (Apply) target = v;
  } else if constexpr (std::is_same_v<U, std::string>) {
    if (n.type() != Node::Type::String) return ctx.Expected("a string", n);
    if constexpr (Apply) target = n.AsString();
  } else if constexpr (IsVector<U>::value) {
    using E = typename U::value_type;
    if (n.type() != Node::Type::Array) return ctx.Expected("an array", n);
    const std::size_t count = n.Size();
    U items;
    if constexpr (Apply) items.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      E e{};
      const Node item = n.At(i);
      if (item.type() != Node::Type::Null) {
        const std::size_t mark = ctx.PushIndex(i);
        ReadValue<Apply>(item, e, ctx);
        ctx.Pop(mark);
        if (ctx.IsFailed()) return;
      }
      if constexpr (Apply) items.push_back(std::move(e));
    }
    if constexpr (Apply) target = std::move(items);
  } else if constexpr (Record<U>) {
    if (n.type() != Node::Type::Object) return ctx.Expected("an object", n);
    RecordReader<Apply> reader(n, ctx);
    target.Fields(reader);
  } else {
    static_assert(kDependentFalse<U>,
                  "engine::json: unsupported field type (use bool, an integer, float, std::string, "
                  "an enum, a record with Fields, or std::vector of these)");
  }
}

template <class T>
ReadResult ReadText(std::string_view text, T& value) noexcept {
  try {
    Document doc;
    ReadResult parsed = doc.Parse(text);
    if (!parsed.IsOk()) return parsed;
    const Node root = doc.Root();
    ReadContext ctx;
    ReadValue<false>(root, value, ctx);
    if (ctx.IsFailed()) return ctx.Take();
    ReadValue<true>(root, value, ctx);
    return ctx.Take();
  } catch (const std::bad_alloc&) {
    return Failure(ReadError::TooLarge, "out of memory while reading");
  } catch (const std::exception& e) { return Failure(ReadError::Internal, e.what()); } catch (...) {
    return Failure(ReadError::Internal, "unknown failure while reading");
  }
}

template <class T>
std::optional<T> FromText(std::string_view text, ReadResult* result) noexcept {
  try {
    std::optional<T> value(std::in_place);
    ReadResult r = ReadText(text, *value);
    const bool ok = r.IsOk();
    if (result) *result = std::move(r);
    if (!ok) value.reset();
    return value;
  } catch (...) {
    // Only T's own constructor or an allocation can throw here.
    if (result) *result = Failure(ReadError::Internal, "could not construct the value to read into");
    return std::nullopt;
  }
}

}  // namespace detail

template <Record T>
std::string ToRecordText(const T& record) {
  detail::Writer w(detail::Style::Record);
  detail::WriteValue(w, record);
  return w.Take();
}

template <Record T>
ReadResult ReadRecordText(std::string_view text, T& record) noexcept {
  return detail::ReadText(text, record);
}

template <Record T>
std::optional<T> FromRecordText(std::string_view text, ReadResult* result) noexcept {
  return detail::FromText<T>(text, result);
}

template <class T>
std::string ToCompactText(const T& value) {
  detail::Writer w(detail::Style::Compact);
  detail::WriteValue(w, value);
  return w.Take();
}

template <class T>
ReadResult ReadCompactText(std::string_view text, T& value) noexcept {
  return detail::ReadText(text, value);
}

template <class T>
std::optional<T> FromCompactText(std::string_view text, ReadResult* result) noexcept {
  return detail::FromText<T>(text, result);
}

}  // namespace engine::json
