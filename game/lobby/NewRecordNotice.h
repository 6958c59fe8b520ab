#pragma once
// Whether the records page has news for the player: best records it has not shown since the game
// started (on the first visit every record is news). The red dot on the lobby's records button
// shows while there is; opening the page takes it away until a new best comes.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/lobby/UI_RedDot.h"

class NewRecordNotice : public engine::Component {
 public:
  engine::Ref<UI_RedDot> 红点;

  // There are best records the page has not shown.
  static bool HasNewRecord();
  // The page has shown the records as they now stand.
  static void MarkSeen();

  void Start() override;

 private:
  static std::string Signature();
  engine::Routine ShowWhenNew();
  static inline std::optional<std::string> seen_;
};
