/*
 * Spends, adds and regenerates a player's energy. 体力恢复计算 adds one second per call to the
 * accumulator and converts full intervals into points, while 应用启动离线体力累计 only adds the seconds
 * spent offline to the same accumulator, so their points arrive with the next 体力恢复计算. Points
 * change through the record's 数据改变; the accumulator is written directly, without it.
 */
#include "game/data/Players_Energy.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "game/data/DataRoutes.h"
#include "game/data/PlayersSaveData.h"
#include "game/data/SaveClock.h"
#include "game/util/TimeExtensions.h"

namespace {

bool IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Empty or nothing but white space, Unicode's included (an ideographic space is as blank as a
// plain one). Bytes that are not UTF-8 are not white space.
bool Blank(const std::string& s) {
  char32_t c = 0;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = engine::ReadUtf8(s, i, c);
    if (len == 0 || !IsWhiteSpace(c)) return false;
    i += len;
  }
  return true;
}

constexpr int64_t kAccumulatorMax = std::numeric_limits<int32_t>::max();

}  // namespace

int32_t Players_Energy::体力恢复间隔秒() {
  float seconds = DataRoutes::体力恢复间隔分钟() * 60.0f;
  // The floor of one second also keeps the division in 体力恢复计算 away from zero.
  if (!(seconds >= 1.0f)) seconds = 1.0f;  // NaN too
  // 2147483520 is the largest float below 2^31; converting anything higher to int32_t would be
  // undefined.
  if (seconds >= 2147483520.0f) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(seconds);
}

int32_t Players_Energy::下次恢复倒计时() const {
  // Negative after a long offline span has pushed the accumulator past the interval; the countdown
  // then shows 0.
  const int64_t left = int64_t{体力恢复间隔秒()} - 体力恢复累计秒;
  return left < 0 ? 0 : static_cast<int32_t>(left);
}

std::string Players_Energy::下次恢复倒计时mmss() const { return TimeExtensions::SecondsToTimeString(下次恢复倒计时()); }

void Players_Energy::扣除体力(PlayersSaveData& record, int32_t num, const std::function<void()>& fun) {
  if (体力 < num) {
    DataRoutes::弹窗("体力不足",
                     "体力不足\r\n<size=24><color=#00FF00>下次恢复体力(" + 下次恢复倒计时mmss() + ")</color></size>");
    return;
  }
  // Points are taken before fun runs, so fun sees the reduced 体力; on the refusal path above it is
  // not called.
  record.数据改变([num](PlayersSaveData& r) { r.Energy.体力 -= num; });
  if (fun) fun();
}

int32_t Players_Energy::增加体力(PlayersSaveData& record, int32_t num) {
  const int32_t value = static_cast<int32_t>(std::min<int64_t>(int64_t{体力} + num, 体力上限));
  record.数据改变([value](PlayersSaveData& r) { r.Energy.体力 = value; });
  return 体力;
}

void Players_Energy::体力恢复计算(PlayersSaveData& record) {
  const int32_t interval = 体力恢复间隔秒();
  if (体力 >= 体力上限) {
    体力恢复累计秒 = 0;
    return;
  }
  // The accumulator stops at the 32-bit maximum instead of wrapping round to a negative count.
  if (体力恢复累计秒 < kAccumulatorMax) 体力恢复累计秒 += 1;
  if (体力恢复累计秒 < interval) return;
  // Whole intervals, limited to the room left. With interval 300, 720 seconds and 体力 3 of 5, n is
  // 2 and 120 seconds carry over towards the next point.
  const int32_t n = static_cast<int32_t>(std::min<int64_t>(体力恢复累计秒 / interval, int64_t{体力上限} - 体力));
  if (n < 1) return;
  体力恢复累计秒 -= interval * n;
  增加体力(record, n);
  engine::Log::Warning(fmt::format("恢复体力{0}点", n));
}

void Players_Energy::应用启动离线体力累计(PlayersSaveData& record) {
  if (Blank(record.FileName) || Blank(record.上次离线时间)) return;
  if (体力 >= 体力上限) {
    体力恢复累计秒 = 0;
    return;
  }
  const std::optional<DateTime> last = DateTime::ParseInvariant(record.上次离线时间);
  if (!last) {
    engine::Log::Warning("上次离线时间无法识别,不计离线体力: " + engine::Excerpt(record.上次离线时间));
    return;
  }
  // Both times are UTC, so a changed time zone adds nothing; a clock set back counts as zero
  // below.
  int64_t seconds = SaveClock::UtcNow().ToEpochSeconds() - last->ToEpochSeconds();
  if (seconds < 0) seconds = 0;
  engine::Log::Warning(fmt::format("距离上次已经离线了{0}秒", seconds));
  体力恢复累计秒 = static_cast<int32_t>(std::min(int64_t{体力恢复累计秒} + seconds, kAccumulatorMax));
}
