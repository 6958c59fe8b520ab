#include "game/debug/WatchController.h"

#include <algorithm>
#include <exception>

const std::string& WatchKey::name() const {
  static const std::string none;
  return field ? field->name : none;
}

void WatchController::Awake() {
  // The first live controller serves; a later one serves only once that one is gone (a lobby
  // visited again must never reach a destroyed watcher).
  if (!instance_) instance_ = engine::Ref<WatchController>(this);
}

void WatchController::Update() { 检查字段是否改变(); }

void WatchController::OnDestroy() {
  pending_.clear();
  scanning_ = false;
  注销所有监听();
}

void WatchController::Info(const std::string& text) const {
  if (显示Log) engine::Log::Info(text);
}

void WatchController::Change(std::function<void()> fn) {
  if (scanning_) pending_.push_back(std::move(fn));
  else fn();
}

void WatchController::RunPending() {
  // Changes may ask for more changes; those run in turn, after the ones asked for before them.
  while (!pending_.empty()) {
    auto batch = std::move(pending_);
    pending_.clear();
    for (auto& fn : batch) fn();
  }
}

WatchController::Entry* WatchController::Find(const WatchKey& key) {
  for (Entry& e : entries_)
    if (e.key == key) return &e;
  return nullptr;
}

const WatchController::Entry* WatchController::Find(const WatchKey& key) const {
  for (const Entry& e : entries_)
    if (e.key == key) return &e;
  return nullptr;
}

void WatchController::Erase(const WatchKey& key) {
  std::erase_if(entries_, [&](const Entry& e) { return e.key == key; });
}

void WatchController::RemoveEntry(const WatchKey& key) {
  if (Entry* e = Find(key)) {
    e->data->RemoveAllCallbacks();
    Erase(key);
    Info("已取消监听 " + key.name() + " 的所有回调");
  } else {
    Info("未找到指定的监听项: " + key.name());
  }
}

void WatchController::注销监听(const WatchKey& key) {
  Change([this, key] { RemoveEntry(key); });
}

void WatchController::注销实例所有监听(const void* object) {
  Change([this, object] {
    std::vector<WatchKey> keys;
    std::string typeName;
    for (const Entry& e : entries_)
      if (e.key.owner == object) {
        keys.push_back(e.key);
        typeName = e.owner.typeName();
      }
    for (const WatchKey& k : keys) RemoveEntry(k);
    if (!keys.empty()) Info(fmt::format("已取消实例 {0} 的所有监听，共 {1} 个", typeName, keys.size()));
  });
}

void WatchController::注销所有监听() {
  Change([this] {
    const std::size_t n = entries_.size();
    for (Entry& e : entries_) e.data->RemoveAllCallbacks();
    entries_.clear();
    Info(fmt::format("已清空所有监听，共 {0} 个", n));
  });
}

void WatchController::打印监听信息() {
  Info(fmt::format("当前监听数量: {0}", entries_.size()));
  for (const Entry& e : entries_)
    Info(fmt::format("监听: {0}.{1} = {2}", e.owner.typeName(), e.key.name(), e.data->OldValueText()));
}

int WatchController::Subscribers(const WatchKey& key) const {
  const Entry* e = Find(key);
  return e ? e->data->CallbacksInt() : 0;
}

void WatchController::检查字段是否改变() {
  if (entries_.empty()) return;
  scanning_ = true;
  try {
    // The entries stay put while the scan runs: every change of them waits for its end.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      Entry& e = entries_[i];
      void* instance = e.owner.get();
      if (!instance) {
        // An engine object that was destroyed: nothing is left to read.
        const WatchKey key = e.key;
        const std::string what = e.owner.typeName() + "." + key.name();
        pending_.push_back([this, key, what] {
          if (!Find(key)) return;
          Erase(key);
          engine::Log::Warning("监听的对象已销毁，已移除 " + what);
        });
        continue;
      }
      e.data->Check(instance, 显示Log, e.key.name());
    }
  } catch (...) {
    // A subscriber's error ends this frame's scan; the entry keeps its last value, so the change
    // is reported again next frame. What waited still happens.
    scanning_ = false;
    RunPending();
    throw;
  }
  scanning_ = false;
  RunPending();
}
