#pragma once
// The field watcher: code subscribes to a plain data field of some object, and once a frame the
// watcher compares every watched field with the value it saw last; on a difference it logs the
// change, calls the subscribers with the new value and reads the field again (so a subscriber
// that writes the same field sets the new last value without a second report).
//
// A field is named by its member and its owner: Field<&PlayersSaveData::金币>(record, "金币").
// An owner is held strongly when given as a shared pointer (a record replaced elsewhere stays
// watched until its users let go of it); an engine object is held by reference, and its entries
// are dropped, with a warning, once it is destroyed. A field of a part of a shared record is
// watched through an aliasing pointer: std::shared_ptr<Players_Energy>(record, &record->Energy).
//
// Watching and unwatching from inside a subscriber is allowed: while the scan runs, such changes
// wait for its end, in the order they were asked for.
//
// The controller sits on the global object. Instance() is the live controller that registered
// first; when it is gone, the next one to wake takes its place.
#include <any>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeName.h"
#include "game/debug/WatchAction.h"

// A field's names: its own, its declaring type's and its type's.
struct FieldInfo {
  std::string name;
  std::string declaringType;
  std::string fieldType;
};

namespace watch_detail {

// The type names the log shows, in the base library's spelling for the plain types.
template <class T>
std::string TypeNameOf() {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_same_v<U, bool>) return "Boolean";
  else if constexpr (std::is_same_v<U, std::int8_t>) return "SByte";
  else if constexpr (std::is_same_v<U, std::uint8_t>) return "Byte";
  else if constexpr (std::is_same_v<U, std::int16_t>) return "Int16";
  else if constexpr (std::is_same_v<U, std::uint16_t>) return "UInt16";
  else if constexpr (std::is_same_v<U, std::int32_t>) return "Int32";
  else if constexpr (std::is_same_v<U, std::uint32_t>) return "UInt32";
  else if constexpr (std::is_same_v<U, std::int64_t>) return "Int64";
  else if constexpr (std::is_same_v<U, std::uint64_t>) return "UInt64";
  else if constexpr (std::is_same_v<U, float>) return "Single";
  else if constexpr (std::is_same_v<U, double>) return "Double";
  else if constexpr (std::is_same_v<U, std::string>) return "String";
  else return engine::TypeName<U>();
}

// A value's default text: numbers as the shortest text that reads back, truth values as True
// and False, strings as they are; a type without a text form shows its name.
template <class T>
std::string TextOf(const T& v) {
  if constexpr (std::is_same_v<T, bool>) return v ? "True" : "False";
  else if constexpr (std::is_arithmetic_v<T>) return fmt::format("{}", v);
  else if constexpr (std::is_convertible_v<const T&, std::string_view>) return std::string(std::string_view(v));
  else if constexpr (fmt::is_formattable<T>::value) return fmt::format("{}", v);
  else return engine::TypeName<T>();
}

// The type's own equality, with a not-a-number equal to itself, so an unchanged NaN is never
// taken for a change.
template <class T>
bool Same(const T& a, const T& b) {
  if constexpr (std::is_floating_point_v<T>) return a == b || (std::isnan(a) && std::isnan(b));
  else return a == b;
}

template <auto Member>
struct MemberTraits;
template <class O, class T, T O::*M>
struct MemberTraits<M> {
  using Owner = O;
  using Value = T;
};

}  // namespace watch_detail

// The owner of a watched field.
class WatchOwner {
 public:
  WatchOwner() = default;
  template <class O>
  explicit WatchOwner(std::shared_ptr<O> strong)
      : strong_(strong), raw_(const_cast<std::remove_const_t<O>*>(strong.get())), thrower_(&Throw<O>) {
    if (!raw_) strong_.reset();
    else typeName_ = engine::TypeName<std::remove_const_t<O>>();
  }
  template <class O>
  requires std::derived_from<O, engine::Object>
  explicit WatchOwner(O* object) : raw_(object), thrower_(&Throw<O>) {
    if (!object) return;
    token_ = object->lifeToken();
    typeName_ = engine::TypeName<O>();
  }

  // The owner, or null when there is none or it is gone.
  void* get() const { return token_ && !token_->alive ? nullptr : raw_; }
  // Its address, kept after it is gone: what keys compare.
  const void* identity() const { return raw_; }
  const std::string& typeName() const { return typeName_; }
  // Whether the owner is a T or derived from one.
  template <class T>
  bool IsA() const {
    if (!raw_ || !thrower_) return false;
    try {
      thrower_(raw_);
    } catch (T*) { return true; } catch (...) {
    }
    return false;
  }

 private:
  template <class O>
  static void Throw(void* p) {
    throw static_cast<O*>(p);
  }
  std::shared_ptr<const void> strong_;
  std::shared_ptr<engine::LifeToken> token_;
  void* raw_ = nullptr;
  void (*thrower_)(void*) = nullptr;
  std::string typeName_;
};

// A named field of one owner. An expression without a member, or whose owner is absent, is
// refused by the watch call.
template <class Owner, class T>
struct FieldExpr {
  WatchOwner owner;
  T Owner::*member = nullptr;
  const FieldInfo* info = nullptr;
};

// The field `Member` of `owner` (a shared pointer, or an engine object), called `name`.
template <auto Member, class P>
auto Field(const P& owner, std::string_view name) {
  using Owner = typename watch_detail::MemberTraits<Member>::Owner;
  using T = typename watch_detail::MemberTraits<Member>::Value;
  static const FieldInfo info{std::string(name), engine::TypeName<Owner>(), watch_detail::TypeNameOf<T>()};
  FieldExpr<Owner, T> e;
  e.member = Member;
  e.info = &info;
  if constexpr (std::is_null_pointer_v<P>) {
  } else if constexpr (requires { typename P::element_type; }) {
    e.owner = WatchOwner(std::shared_ptr<Owner>(owner));
  } else {
    static_assert(std::is_pointer_v<P> && std::derived_from<std::remove_pointer_t<P>, engine::Object>,
                  "a watched owner is a shared pointer or an engine object, never a plain pointer that may dangle");
    e.owner = WatchOwner(static_cast<Owner*>(owner));
  }
  return e;
}

// A watch key: the owner (by identity) and the field.
struct WatchKey {
  const void* owner = nullptr;
  const FieldInfo* field = nullptr;
  bool operator==(const WatchKey&) const = default;
  explicit operator bool() const { return field != nullptr; }
  const std::string& name() const;
};

// One watch entry; WatchDataOf<T> holds the values of one type (C++ cannot give a class and a
// template one name).
class WatchData {
 public:
  virtual ~WatchData() = default;
  virtual std::any GetOldValue() const = 0;
  virtual void UpdateValue(void* instance) = 0;
  // Calls every subscriber with the value; a value of another type fails with std::bad_any_cast.
  virtual void InvokeCallback(const std::any& value) = 0;
  virtual bool IsChanged(void* instance) const = 0;
  virtual void RemoveAllCallbacks() = 0;
  virtual bool HasCallbacks() const = 0;
  virtual int CallbacksInt() const = 0;

  virtual std::string OldValueText() const = 0;
  // One step of the scan: on a change, log it when `log`, call the subscribers and read again.
  virtual void Check(void* instance, bool log, const std::string& fieldName) = 0;
};

template <class T>
class WatchDataOf : public WatchData {
 public:
  T OldValue{};
  std::vector<WatchAction<T>> OnWatchedFieldChanged;

  void Add(WatchAction<T> fn) {
    if (fn) OnWatchedFieldChanged.push_back(std::move(fn));
  }
  // Takes out the last registration of an equal action.
  void Remove(const WatchAction<T>& fn) {
    for (auto it = OnWatchedFieldChanged.rbegin(); it != OnWatchedFieldChanged.rend(); ++it)
      if (*it == fn) {
        OnWatchedFieldChanged.erase(std::next(it).base());
        return;
      }
  }
  std::any GetOldValue() const override { return OldValue; }
  void InvokeCallback(const std::any& value) override { Invoke(std::any_cast<const T&>(value)); }
  void RemoveAllCallbacks() override { OnWatchedFieldChanged.clear(); }
  bool HasCallbacks() const override { return !OnWatchedFieldChanged.empty(); }
  int CallbacksInt() const override { return static_cast<int>(OnWatchedFieldChanged.size()); }
  std::string OldValueText() const override { return watch_detail::TextOf(OldValue); }

 protected:
  void Invoke(const T& v) {
    // A copy: the subscribers' own list changes wait for the end of the scan, but a subscriber may
    // still be called from outside one.
    const auto subscribers = OnWatchedFieldChanged;
    for (const auto& fn : subscribers) fn(v);
  }
};

template <class Owner, class T>
class FieldWatchData final : public WatchDataOf<T> {
 public:
  explicit FieldWatchData(T Owner::*member) : member_(member) {}
  void UpdateValue(void* instance) override { this->OldValue = static_cast<Owner*>(instance)->*member_; }
  bool IsChanged(void* instance) const override {
    return !watch_detail::Same(static_cast<const Owner*>(instance)->*member_, this->OldValue);
  }
  void Check(void* instance, bool log, const std::string& fieldName) override {
    const T& now = static_cast<Owner*>(instance)->*member_;
    if (watch_detail::Same(now, this->OldValue)) return;
    const T v = now;
    if (log)
      engine::Log::Info(fmt::format("{0} 发生变化: {1} -> {2}", fieldName, watch_detail::TextOf(this->OldValue),
                                    watch_detail::TextOf(v)));
    this->Invoke(v);
    UpdateValue(instance);
  }

 private:
  T Owner::*member_;
};

class WatchController : public engine::Component {
 public:
  bool 显示Log = true;

  // The live controller that registered first, or null.
  static WatchController* Instance() { return instance_.get(); }

  // Watches the field; see the file comment. Throws std::invalid_argument("无效的字段表达式") for an
  // expression without a member or without an owner (the latter also logs "无法获取实例").
  template <class Owner, class T>
  WatchKey 监听(const FieldExpr<Owner, T>& expr, WatchAction<T> changFun = {}, std::string_view tip = {},
                bool 立即执行 = false) {
    if (!expr.member || !expr.info) throw std::invalid_argument("无效的字段表达式");
    void* instance = expr.owner.get();
    if (!instance) {
      engine::Log::Error("无法获取实例");
      throw std::invalid_argument("无效的字段表达式");
    }
    const WatchKey key{expr.owner.identity(), expr.info};
    engine::Log::Warning("<color=#FD6907>监听</color>: " + expr.info->declaringType + "类 => (" + expr.info->fieldType +
                         ")" + expr.info->name + " " + std::string(tip));
    Change([this, expr, key, fn = std::move(changFun), 立即执行]() mutable {
      if (Entry* e = Find(key)) {
        if (auto* data = dynamic_cast<WatchDataOf<T>*>(e->data.get())) data->Add(fn);
        Info(fmt::format("正在监听 值为 {0}", e->data->OldValueText()));
        return;
      }
      void* inst = expr.owner.get();
      if (!inst) return;  // gone while the change waited for the end of a scan
      auto data = std::make_unique<FieldWatchData<Owner, T>>(expr.member);
      data->UpdateValue(inst);
      const T value = data->OldValue;
      const bool call = static_cast<bool>(fn) && 立即执行;
      data->Add(fn);
      entries_.push_back({key, expr.owner, std::move(data)});
      if (call) fn(value);
    });
    return key;
  }

  // Removes one subscriber; the entry goes with its last one.
  template <class T>
  void 注销监听(const WatchKey& key, const WatchAction<T>& callback) {
    Change([this, key, callback] {
      Entry* e = Find(key);
      if (!e) {
        Info("未找到指定的监听项: " + key.name());
        return;
      }
      auto* data = dynamic_cast<WatchDataOf<T>*>(e->data.get());
      if (!data) return;
      Info(fmt::format("移除前:{0}", data->CallbacksInt()));
      data->Remove(callback);
      Info("已从 " + key.name() + " 移除监听回调");
      if (data->HasCallbacks()) {
        Info(fmt::format("移除后:{0}", data->CallbacksInt()));
      } else {
        Erase(key);
        Info("无监听回调，已清理 " + key.name());
      }
    });
  }

  // Removes the whole entry.
  void 注销监听(const WatchKey& key);

  // By expression: false, without a message, when it names no field or no owner.
  template <class Owner, class T>
  bool 注销监听(const FieldExpr<Owner, T>& expr, const WatchAction<T>& callback = {}) {
    bool removed = false;
    engine::Guarded("注销监听时发生错误", [&] {
      if (!expr.member || !expr.info || !expr.owner.get()) return;
      const WatchKey key{expr.owner.identity(), expr.info};
      if (callback) 注销监听<T>(key, callback);
      else 注销监听(key);
      removed = true;
    });
    return removed;
  }

  // Every entry of the object with this address.
  void 注销实例所有监听(const void* object);
  template <class P>
  requires requires(const P& p) { p.get(); }
  void 注销实例所有监听(const P& owner) { 注销实例所有监听(static_cast<const void*>(owner.get())); }

  // Every entry whose owner is a T or derived from T.
  template <class T>
  void 注销类型所有监听() {
    Change([this] {
      std::vector<WatchKey> keys;
      for (const Entry& e : entries_)
        if (e.owner.IsA<T>()) keys.push_back(e.key);
      for (const WatchKey& k : keys) RemoveEntry(k);
      if (!keys.empty()) Info(fmt::format("已取消类型 {0} 的所有监听，共 {1} 个", engine::TypeName<T>(), keys.size()));
    });
  }

  void 注销所有监听();
  void 打印监听信息();

  // Entries, and the subscribers of one (0 without an entry).
  std::size_t Count() const { return entries_.size(); }
  int Subscribers(const WatchKey& key) const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Entry {
    WatchKey key;
    WatchOwner owner;
    std::unique_ptr<WatchData> data;
  };
  void 检查字段是否改变();
  // Runs a change of the entries now, or at the end of the running scan.
  void Change(std::function<void()> fn);
  void RunPending();
  Entry* Find(const WatchKey& key);
  const Entry* Find(const WatchKey& key) const;
  void Erase(const WatchKey& key);
  void RemoveEntry(const WatchKey& key);
  void Info(const std::string& text) const;

  std::vector<Entry> entries_;
  std::vector<std::function<void()>> pending_;
  bool scanning_ = false;
  static inline engine::Ref<WatchController> instance_;
};

// A value holder that reports every assignment, also of the value it already holds.
template <class T>
class AutoChangeValue {
 public:
  std::function<void(T)> ChangeFun;

  const T& Value() const { return value; }
  void Value(T v) {
    value = std::move(v);
    if (ChangeFun) ChangeFun(value);
  }

 private:
  T value{};
};
