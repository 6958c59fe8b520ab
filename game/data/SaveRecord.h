#pragma once
// Binds a record type to the generic record operations: derive `class X final : public SaveRecord<X>`,
// give X `static constexpr std::string_view TypeName = "X";` and its `Fields` list.
#include <optional>
#include <string>
#include <string_view>

#include "game/data/SaveData.h"
#include "game/data/SaveDataSystem.h"

template <class T>
class SaveRecord : public SaveData {
 protected:
  std::string_view TypeName() const override { return T::TypeName; }

  bool WriteRecord(const std::optional<std::string>& 保存文件名) override {
    return SaveDataSystem::保存数据(static_cast<T&>(*this), 保存文件名);
  }

  bool ReadRecord() override {
    T& self = static_cast<T&>(*this);
    return SaveDataSystem::获取存档数据<T>(self,
                                           [&self](const T& loaded) { SaveDataSystem::CopyDataFrom(self, loaded); });
  }
};
