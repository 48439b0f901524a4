/*
 * Ties the members of four types to string names such as "Test.Data.Probe", and holds the one log
 * that Recorder objects append to. Probe's calls vector is not registered here, so it stays
 * outside the field table.
 */
#include "TestTypes.h"

namespace datatest {

// Built on the first call and shared from then on, so entries pile up until a caller clears them.
std::vector<std::string>& CallLog() {
  static std::vector<std::string> log;
  return log;
}

SMK_REGISTER(Waypoint, "Test.Data.Waypoint") {
  SMK_FIELD(pos);
  SMK_FIELD(wait);
  SMK_FIELD(marker);
}

SMK_REGISTER(Note, "Test.Data.Note") {
  SMK_FIELD(level);
  SMK_FIELD(title);
  SMK_FIELD(names);
  SMK_FIELD(mood);
  SMK_FIELD(text);
}

SMK_REGISTER(Probe, "Test.Data.Probe") {
  SMK_FIELD(count);
  SMK_FIELD(speed);
  SMK_FIELD(precise);
  SMK_FIELD(flag);
  SMK_FIELD(label);
  SMK_FIELD(mood);
  SMK_FIELD(size);
  SMK_FIELD(offset);
  SMK_FIELD(turn);
  SMK_FIELD(tint);
  SMK_FIELD(mask);
  SMK_FIELD(target);
  SMK_FIELD(buddy);
  SMK_FIELD(other);
  SMK_FIELD(note);
  SMK_FIELD(crateTemplate);
  SMK_FIELD(route);
  SMK_ARRAY(numbers);
  SMK_FIELD(switches);
  SMK_FIELD(onHit);
  SMK_FIELD(onPick);
  SMK_METHOD(Ping);
  SMK_METHOD(PingInt);
  SMK_METHOD(PingFloat);
  SMK_METHOD(PingBool);
  SMK_METHOD(PingString);
  r.Method("PingObject", &Probe::PingObject);
}

SMK_REGISTER(Recorder, "Test.Data.Recorder") {
  SMK_FIELD(value);
  SMK_METHOD(Record);
}

}  // namespace datatest
