#include "shipsystems/droid_pages.h"

#include <cstdio>

#include "data/ruleset.h"

const char *const ClassTitleNames[CLASS_TITLE_COUNT] = {
    "Influence device", "Disposal robot", "Servant robot", "Messenger robot", "Maintenance robot",
    "Crew droid",       "Sentinel droid", "Battle droid",  "Security droid",  "Command Cyborg"};
const char *const ClassNames[CLASS_NAME_COUNT] = {"influence", "disposal", "servant", "messenger",
                                                  "maintenance", "crew", "sentinel", "battle",
                                                  "security", "command", "error"};
const char *const DriveNames[DRIVE_NAME_COUNT] = {"none", "tracks", "anti-grav", "tripedal",
                                                  "wheels", "bipedal", "error"};
const char *const BrainNames[BRAIN_NAME_COUNT] = {"none", "neutronic", "primode", "error"};
const char *const WeaponNames[WEAPON_NAME_COUNT] = {"none", "lasers", "lasers", "disruptor",
                                                    "exterminator", "laser rifle", "error"};
const char *const SensorNames[SENSOR_NAME_COUNT] = {" - ", "spectral", "infra-red", "subsonic",
                                                    "ultra-sonic", "radar", "error"};
const char *const AlertNames[ALERT_NAME_COUNT] = {"green", "yellow", "amber", "red"};

const char *TableWord(const char *const *table, int count, int index) {
  if (index < 0 || index >= count) return table[count - 1];
  return table[index];
}

const char *AlertColorName(int level) {
  if (level < 0) level = 0;
  if (level >= ALERT_NAME_COUNT) level = ALERT_NAME_COUNT - 1;
  return AlertNames[level];
}

int ComposeDroidInfoPage(int type, int page, char *title, size_t title_size, char *body, size_t body_size) {
  if (title_size > 0) title[0] = '\0';
  if (body_size > 0) body[0] = '\0';
  if (Druidmap == nullptr || type < 0 || type >= DroidTypeCount) return -1;
  const DruidSpec &spec = Druidmap[type];

  // A class beyond the titles has no title of its own; the class word says so.
  const char *class_title = spec.droid_class >= 0 && spec.droid_class < CLASS_TITLE_COUNT
                                ? ClassTitleNames[spec.droid_class]
                                : TableWord(ClassNames, CLASS_NAME_COUNT, -1);
  snprintf(title, title_size, "  Unit type %s - %s", spec.name, class_title);

  switch (page) {
    case DROID_PAGE_DATA:
      snprintf(body, body_size, "Entry : %02d\nClass : %s\nHeight : %5.2f m\nWeight: %d kg\nDrive : %s \nBrain : %s",
               type + 1, TableWord(ClassNames, CLASS_NAME_COUNT, spec.droid_class), (double)spec.height,
               spec.weight, TableWord(DriveNames, DRIVE_NAME_COUNT, spec.drive),
               TableWord(BrainNames, BRAIN_NAME_COUNT, spec.brain));
      return 1;
    case DROID_PAGE_ARMAMENT:
      snprintf(body, body_size,
               "Armament : %s\nSensors  1: %s\n                    2: %s\n                    3: %s",
               TableWord(WeaponNames, WEAPON_NAME_COUNT, spec.weapon_type),
               TableWord(SensorNames, SENSOR_NAME_COUNT, spec.sensor1),
               TableWord(SensorNames, SENSOR_NAME_COUNT, spec.sensor2),
               TableWord(SensorNames, SENSOR_NAME_COUNT, spec.sensor3));
      return 1;
    case DROID_PAGE_NOTES:
      snprintf(body, body_size, "Notes: %s", spec.notes != nullptr ? spec.notes : "");
      return 1;
    case DROID_PAGE_CONTROLLED:
      snprintf(body, body_size, "%s", "This is the unit that you currently control.");
      return 0;
    case DROID_PAGE_TAKEOVER:
      snprintf(body, body_size, "%s", "This is the unit that you wish to control.\n\n Prepare to takeover.");
      return 0;
    case DROID_PAGE_MISSION_START:
      snprintf(body, body_size, "%s",
               "This is the unit that you currently control. Prepare to board Robo-frighter Velmora to "
               "eliminate all rogue robots.");
      return 0;
    default:
      snprintf(body, body_size, "%s", "ERROR: Page not implemented!! \nPlease report bug!");
      return 0;
  }
}
