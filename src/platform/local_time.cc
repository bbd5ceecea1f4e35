// Local time by the zone's transitions: the offsets the zone library gives
// are worked out once per run, a stretch of time at a time as dates in it
// are asked for, into a table every thread reads. A date is then plain
// arithmetic with the offset in force at its instant, exact to the second
// on the days the clock changes, in zones whose offset is not whole hours
// or changes inside an hour, and across leap seconds (the few instants the
// library gives a 60th second are asked of it again).
#include <time.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/host_internal.h"

namespace host {
namespace internal {
namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The civil date of a day counted from 1970-01-01 (proleptic Gregorian).
void CivilFromDays(std::int64_t days, int* year, int* month, int* day) {
  days += 719468;
  const std::int64_t era = FloorDiv(days, 146097);
  const std::int64_t of_era = days - era * 146097;
  const std::int64_t year_of_era = (of_era - of_era / 1460 + of_era / 36524 - of_era / 146096) / 365;
  const std::int64_t of_year = of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t shifted_month = (5 * of_year + 2) / 153;
  *day = static_cast<int>(of_year - (153 * shifted_month + 2) / 5 + 1);
  *month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
  *year = static_cast<int>(year_of_era + era * 400 + (*month <= 2 ? 1 : 0));
}

// The day counted from 1970-01-01 of a civil date (the inverse of the above).
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = FloorDiv(year, 400);
  const std::int64_t year_of_era = year - era * 400;
  const std::int64_t of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const std::int64_t of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + of_year;
  return era * 146097 + of_era - 719468;
}

// The local time of an instant by plain arithmetic with the zone's offset.
void LocalFields(std::int64_t epoch_seconds, std::int64_t offset, struct tm* local) {
  *local = tm{};
  const std::int64_t at = epoch_seconds + offset;
  const std::int64_t days = FloorDiv(at, 86400);
  const std::int64_t of_day = at - days * 86400;
  int year, month, day;
  CivilFromDays(days, &year, &month, &day);
  local->tm_year = year - 1900;
  local->tm_mon = month - 1;
  local->tm_mday = day;
  local->tm_wday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  local->tm_hour = static_cast<int>(of_day / 3600);
  local->tm_min = static_cast<int>(of_day / 60 % 60);
  local->tm_sec = static_cast<int>(of_day % 60);
}

bool SameFields(const struct tm& a, const struct tm& b) {
  return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday && a.tm_hour == b.tm_hour &&
         a.tm_min == b.tm_min && a.tm_sec == b.tm_sec && a.tm_wday == b.tm_wday;
}

// The table covers the instants of these stretches, 2^25 seconds (about 388
// days) each: 1901 to 2242. Outside it the library is asked every time.
constexpr int kStretchBits = 25;
constexpr std::int64_t kStretchSeconds = std::int64_t{1} << kStretchBits;
constexpr std::int64_t kFirstStretch = -64;
constexpr std::int64_t kStretches = 320;

// The zone is sampled every 12 hours and each change narrowed down to its
// second. No zone of the time zone database changes its offset twice within
// a week, let alone within one step.
constexpr std::int64_t kStep = 12 * 3600;

// What the library says an instant is, as an offset: the local fields read
// as UTC less the instant. A 60th second reads as the next minute's first.
struct Sample {
  bool Known = false;
  std::int64_t Offset = 0;
  bool Plain = false;  // the fields are what the offset gives
};

Sample SampleAt(std::int64_t epoch_seconds) {
  Sample sample;
  const time_t when = static_cast<time_t>(epoch_seconds);
  struct tm local {};
  if (localtime_r(&when, &local) == nullptr) return sample;
  sample.Known = true;
  sample.Offset = DaysFromCivil(local.tm_year + 1900LL, local.tm_mon + 1, local.tm_mday) * 86400 +
                  local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec - epoch_seconds;
  struct tm plain;
  LocalFields(epoch_seconds, sample.Offset, &plain);
  sample.Plain = SameFields(plain, local);
  return sample;
}

// From its first second on, an offset is in force.
struct Shift {
  std::int64_t From = 0;
  std::int64_t Offset = 0;
};

// One stretch of the table: its shifts in order (the first at the
// stretch's start) and the instants whose fields no offset gives.
struct Stretch {
  bool Usable = true;  // false: the library could not tell some instant
  std::vector<Shift> Shifts;
  std::vector<std::int64_t> Odd;
};

// Finds the first second after `low` (whose sample is `at_low`) with
// another offset than it, up to `high`, which has one.
std::int64_t FirstChange(std::int64_t low, const Sample& at_low, std::int64_t high) {
  while (high - low > 1) {
    const std::int64_t middle = low + (high - low) / 2;
    const Sample sample = SampleAt(middle);
    if (sample.Known && sample.Offset == at_low.Offset) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return high;
}

void NoteOdd(Stretch* stretch, std::int64_t at, const Sample& sample) {
  if (!sample.Plain && (stretch->Odd.empty() || stretch->Odd.back() < at)) stretch->Odd.push_back(at);
}

std::unique_ptr<Stretch> BuildStretch(std::int64_t index) {
  auto stretch = std::make_unique<Stretch>();
  const std::int64_t start = index * kStretchSeconds;
  const std::int64_t end = start + kStretchSeconds;
  Sample previous = SampleAt(start);
  if (!previous.Known) {
    stretch->Usable = false;
    return stretch;
  }
  stretch->Shifts.push_back({start, previous.Offset});
  NoteOdd(stretch.get(), start, previous);
  for (std::int64_t low = start; low < end;) {
    const std::int64_t high = std::min(low + kStep, end - 1);
    if (high == low) break;
    const Sample sample = SampleAt(high);
    if (!sample.Known) {
      stretch->Usable = false;
      return stretch;
    }
    if (sample.Offset != previous.Offset) {
      const std::int64_t change = FirstChange(low, previous, high);
      const Sample before = SampleAt(change - 1);
      const Sample after = SampleAt(change);
      if (!after.Known || !before.Known) {
        stretch->Usable = false;
        return stretch;
      }
      // A leap second lies just before the change it makes.
      NoteOdd(stretch.get(), change - 1, before);
      stretch->Shifts.push_back({change, after.Offset});
      NoteOdd(stretch.get(), change, after);
      if (after.Offset != sample.Offset) {
        // A second change inside the step: sample it again from here.
        previous = after;
        low = change;
        continue;
      }
    }
    NoteOdd(stretch.get(), high, sample);
    previous = sample;
    low = high;
  }
  return stretch;
}

// The table of one zone: filled a stretch at a time by whichever thread
// first needs it, then read by all without a lock. It knows the TZ it was
// made under (fixed before any other thread sees it).
struct ZoneTable {
  bool TzSet = false;
  std::string Tz;
  std::mutex Filling;  // held while a stretch is built
  std::atomic<const Stretch*> Stretches[kStretches] = {};
  std::vector<std::unique_ptr<Stretch>> Built;  // owns them (under Filling)
};

const Stretch& StretchOf(ZoneTable& table, std::int64_t index) {
  std::atomic<const Stretch*>& slot = table.Stretches[index - kFirstStretch];
  if (const Stretch* known = slot.load(std::memory_order_acquire)) return *known;
  std::lock_guard<std::mutex> hold(table.Filling);
  if (const Stretch* known = slot.load(std::memory_order_acquire)) return *known;
  table.Built.push_back(BuildStretch(index));
  slot.store(table.Built.back().get(), std::memory_order_release);
  return *table.Built.back();
}

// The tables made for each zone the run saw, the last one in force. They
// are kept to the end: a pool thread may still read an earlier one.
struct ZoneTables {
  std::mutex Lock;
  std::vector<std::unique_ptr<ZoneTable>> Made;
  std::atomic<ZoneTable*> Current{nullptr};
};

ZoneTables& TheTables() {
  static ZoneTables* tables = new ZoneTables;
  return *tables;
}

bool MadeUnder(const ZoneTable* table, const char* zone) {
  return table != nullptr && table->TzSet == (zone != nullptr) && (zone == nullptr || table->Tz == zone);
}

// A new table for the TZ, in force from now on (tables.Lock held).
ZoneTable& MakeTable(ZoneTables& tables, const char* zone) {
  auto table = std::make_unique<ZoneTable>();
  table->TzSet = zone != nullptr;
  if (zone != nullptr) table->Tz = zone;
  tables.Made.push_back(std::move(table));
  tables.Current.store(tables.Made.back().get(), std::memory_order_release);
  return *tables.Made.back();
}

ZoneTable& CurrentTable() {
  ZoneTables& tables = TheTables();
  if (ZoneTable* current = tables.Current.load(std::memory_order_acquire)) return *current;
  std::lock_guard<std::mutex> hold(tables.Lock);
  if (ZoneTable* current = tables.Current.load(std::memory_order_acquire)) return *current;
  return MakeTable(tables, std::getenv("TZ"));
}

// The offset in force at the instant, from the table; false when the
// library must be asked (outside the table, or an odd instant).
bool TableOffset(std::int64_t epoch_seconds, std::int64_t* offset) {
  const std::int64_t index = epoch_seconds >> kStretchBits;
  if (index < kFirstStretch || index >= kFirstStretch + kStretches) return false;
  const Stretch& stretch = StretchOf(CurrentTable(), index);
  if (!stretch.Usable) return false;
  for (const std::int64_t odd : stretch.Odd)
    if (odd == epoch_seconds) return false;
  std::size_t at = stretch.Shifts.size() - 1;
  while (at > 0 && stretch.Shifts[at].From > epoch_seconds) --at;
  *offset = stretch.Shifts[at].Offset;
  return true;
}

}  // namespace

// Any thread may be the first to meet the TZ (the one that takes the
// signals dates its last log line): the TZ in force is read from the
// table itself, and a new one is made under the lock.
void RefreshZoneCache() {
  const char* zone = std::getenv("TZ");
  ZoneTables& tables = TheTables();
  if (MadeUnder(tables.Current.load(std::memory_order_acquire), zone)) return;
  std::lock_guard<std::mutex> hold(tables.Lock);
  if (MadeUnder(tables.Current.load(std::memory_order_acquire), zone)) return;
  MakeTable(tables, zone);
}

const void* ZoneInForce() { return TheTables().Current.load(std::memory_order_acquire); }

bool CachedLocalTime(std::int64_t epoch_seconds, struct tm* local) {
  std::int64_t offset = 0;
  if (TableOffset(epoch_seconds, &offset)) {
    LocalFields(epoch_seconds, offset, local);
    return true;
  }
  const time_t when = static_cast<time_t>(epoch_seconds);
  *local = tm{};
  if (localtime_r(&when, local) != nullptr) return true;
  *local = tm{};
  return false;
}

}  // namespace internal
}  // namespace host
