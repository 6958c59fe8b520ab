#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

// The build's version and the screen's properties, as one line.
class ClientInfo : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> text;

  // The last ClientInfo created, while it lives.
  static ClientInfo* Instance() { return instance.get(); }
  static std::string Version();
  // "Client_<version>_<width>x<height>_<hz>hz_<x64|x32>".
  static std::string Line();

  void Awake() override { instance = engine::Ref<ClientInfo>(this); }
  void Start() override;

 private:
  static inline engine::Ref<ClientInfo> instance;
};
