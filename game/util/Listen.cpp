#include "game/util/Listen.h"

#include <algorithm>

void Listen::Append(std::function<bool(const Param&)> fun) {
  EventCall.push_back(std::make_shared<IAction>(IAction{std::move(fun)}));
}

void Listen::Remove(const std::shared_ptr<IAction>& entry) {
  auto it = std::find(EventCall.begin(), EventCall.end(), entry);
  if (it != EventCall.end()) EventCall.erase(it);
}

void Listen::Called(const Param& param) {
  // Walk a copy: a listener that adds or removes entries must not pull the list from under the walk,
  // and an entry that removes itself stays alive until its call returns.
  const std::vector<std::shared_ptr<IAction>> walk = EventCall;
  std::vector<const IAction*> dropped;
  for (const auto& entry : walk)
    if (!entry->Fun(param)) dropped.push_back(entry.get());
  // Only after every call, so a throwing listener leaves the list untouched.
  if (dropped.empty()) return;
  std::erase_if(EventCall, [&](const std::shared_ptr<IAction>& e) {
    return std::find(dropped.begin(), dropped.end(), e.get()) != dropped.end();
  });
}
