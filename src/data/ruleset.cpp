// SPDX-License-Identifier: GPL-2.0-or-later
// The ruleset file read into the general constants and the droid, bullet and blast tables.
#include "data/ruleset.h"

#include <cstdlib>
#include <cstring>

#include "core/debug_log.h"
#include "core/shutdown.h"
#include "data/marked_text.h"

// Turns the ruleset text into global constants and tables. Init_Game_Data finds the file and
// ReadRulesetFile loads its text, then fills the constants, the droid table and the bullet table
// in turn, checks the indices between them and sets the blast times last. The droid table is
// rebuilt on each read, whereas the bullet table keeps its first allocation until
// ReleaseRulesetTables, which limits how many bullet types a later ruleset may have. Common
// factors in the file are multiplied into the entries once these are read, so the tables hold
// final values.
DruidSpec *Druidmap = nullptr;
int DroidTypeCount = 0;
BulletSpec *Bulletmap = nullptr;
int BulletTypeCount = 0;
BlastSpec Blastmap[RULESET_BLAST_TYPES];

float DeathCountDrainRate = 0.0f;
int AlertStep = 0;
float AlertBonusRate = 0.0f;
float CollisionEnergyFactor = 0.0f;
float BlastDamageRadius = 0.0f;
float DroidBodyRadius = 0.0f;
float BlastDamageRate = 0.0f;
float DoorStepTime = 0.0f;

// Entries the bullet table was made for at its first read; later reads must fit.
static int bullet_table_capacity = 0;

// The text being read. A data error normally ends the program; where a test
// hook returns instead, the next read releases what the broken one left.
static char *reading_text = nullptr;

// Names the reader in the framed problem report; it is printed text and need not match a signature
// in the code.
static const char *const RULESET_FUNCTION = "In function 'int Init_Game_Data ( char* Datafilename ):";

// These markers and labels have to match the data file to the character, as they are found by
// plain string search.
static const char *const ROBOT_SECTION_START = "*** Start of Robot Data Section: ***";
static const char *const ROBOT_SECTION_END = "*** End of Robot Data Section: ***";
static const char *const NEW_ROBOT = "** Start of new Robot: **";
static const char *const BULLET_SECTION_START = "*** Start of Bullet Data Section: ***";
static const char *const BULLET_SECTION_END = "*** End of Bullet Data Section: ***";
static const char *const NEW_BULLET = "** Start of new bullet specification subsection **";
static const char *const BLAST_TIME = "Time in seconds for the animation of blast one :";

// trunc(value * factor) in single precision; a product that no int can hold is a data error.
static int ScaleTruncated(int value, float factor, const char *what, int type) {
  // For example 7 * 1.5 is 10.5 and gives 10, while -7 gives -10, since the cast drops the
  // fraction toward zero.
  float product = (float)value * factor;
  // The upper bound is exclusive because 2147483647 has no exact float, while 2147483648 does and
  // is already too large for an int. Writing the test as a negated range also catches NaN, for
  // which both comparisons are false. The check has to come before the cast, whose result is
  // undefined for values out of range.
  if (!(product >= -2147483648.0f && product < 2147483648.0f))
    FatalDataProblem(RULESET_FUNCTION,
                     "The calibrated %s of type %d of the ruleset is %g, which is not a\n"
                     "whole number the game can hold.",
                     what, type, (double)product);
  return (int)product;
}

// Frees both tables and resets their counts, so it can be called twice or before any read. The
// blast table is static and the general constants are plain globals, so they keep their values.
void ReleaseRulesetTables(void) {
  if (Druidmap != nullptr) {
    // Each entry owns its notes, a separate buffer from ReadAndMalocStringFromData, so these go
    // before the array that holds their pointers.
    for (int k = 0; k < DroidTypeCount; k++) free(Druidmap[k].notes);
    free(Druidmap);
  }
  Druidmap = nullptr;
  DroidTypeCount = 0;
  free(Bulletmap);
  Bulletmap = nullptr;
  BulletTypeCount = 0;
  // With Bulletmap null and the capacity at 0, the next ruleset read sizes the bullet table anew
  // instead of being held to the old limit.
  bullet_table_capacity = 0;
}

// Each search starts again from the beginning of the text, so the constants may stand in any order
// in the file. Of several lines with the same label, the first one counts.
void Get_General_Game_Constants(const char *text) {
  DebugLog(2, "\n\nStarting to read contents of General Game Constants section\n\n");
  ReadValueFromString(text, "Deathcount drain speed =", "%f", &DeathCountDrainRate);
  ReadValueFromString(text, "First alert threshold =", "%d", &AlertStep);
  ReadValueFromString(text, "Alert bonus per second =", "%f", &AlertBonusRate);
  ReadValueFromString(text, "Energy-Loss-factor for Collisions of Influ with hostile robots=", "%f",
                      &CollisionEnergyFactor);
  ReadValueFromString(text, "Radius of explosions (as far as damage is concerned) in multiples of tiles=", "%f",
                      &BlastDamageRadius);
  ReadValueFromString(text, "Droid radius:", "%f", &DroidBodyRadius);
  ReadValueFromString(text, "Amount of damage done by contact to a blast per second of time=", "%f", &BlastDamageRate);
  ReadValueFromString(text, "Time for the doors to move by one subphase of their movement=", "%f", &DoorStepTime);
  // The alert level is the death count divided by this step.
  if (AlertStep <= 0)
    FatalDataProblem(RULESET_FUNCTION,
                     "The first alert threshold of the ruleset is %d, but the alert level is the\n"
                     "death count divided by it: it must be at least 1.",
                     AlertStep);
  DebugLog(2, "\nvoid Get_General_Game_Constants ( void* data ): end of function reached.");
}

// Replaces the whole droid table: reads the common factors, counts the entries, reads each one and
// then applies the factors. Pointers into the old table or to its notes are invalid afterwards.
void ReadDroidTypes(const char *text) {
  const char *section = LocateStringInData(text, ROBOT_SECTION_START);
  // Called only to insist that the end marker exists; its position is not used, and the entry loop
  // is limited by the count instead.
  LocateStringInData(text, ROBOT_SECTION_END);

  DebugLog(2, "\n\nStarting to read robot calibration section\n\n");
  // The factors are held in locals until all entries are in, because each entry first receives its
  // raw value from the file.
  float maxspeed_factor = 0, acceleration_factor = 0, energy_factor = 0;
  float energyloss_factor = 0, aggression_factor = 0, score_factor = 0;
  ReadValueFromString(section, "Common factor for all droids maxspeed values: ", "%f", &maxspeed_factor);
  ReadValueFromString(section, "Common factor for all droids acceleration values: ", "%f", &acceleration_factor);
  ReadValueFromString(section, "Common factor for all droids maximum energy values: ", "%f", &energy_factor);
  ReadValueFromString(section, "Common factor for all droids energyloss values: ", "%f", &energyloss_factor);
  ReadValueFromString(section, "Common factor for all droids aggression values: ", "%f", &aggression_factor);
  ReadValueFromString(section, "Common factor for all droids score values: ", "%f", &score_factor);

  DebugLog(1, "\n\nStarting to read Robot data...\n\n");
  // The notes of the old entries are separate buffers and have to be freed one by one before the
  // array.
  if (DroidTypeCount != 0 && Druidmap != nullptr) {
    for (int k = 0; k < DroidTypeCount; k++) free(Druidmap[k].notes);
    free(Druidmap);
  }
  // Until the new array is allocated the table is a consistent empty one, so a refusal of the
  // count below leaves neither a dangling pointer nor a stale count.
  Druidmap = nullptr;
  DroidTypeCount = 0;

  // Counted over the whole text: a marker before the section is a type that is never read.
  int count = CountOccurrences(text, NEW_ROBOT);
  if (count < RULESET_MIN_DROID_TYPES)
    FatalDataProblem(RULESET_FUNCTION,
                     "The ruleset defines %d droid types, but the game needs at least %d:\n"
                     "a portrait is loaded for each of the first %d types.",
                     count, RULESET_MIN_DROID_TYPES, RULESET_MIN_DROID_TYPES);
  // One entry more than counted is allocated; DroidTypeCount leaves it out, so loops over the
  // types do not reach it.
  Druidmap = (DruidSpec *)MyMalloc((long)sizeof(DruidSpec) * (count + 1));
  DroidTypeCount = count;
  DebugLog(1, "\nWe have counted %d different druid types in the game data file.", count);
  DebugLog(2, "\nMEMORY HAS BEEN ALLOCATED.\nTHE READING CAN BEGIN.\n");

  const char *p = section;
  for (int k = 0; k < count; k++) {
    const char *hit = strstr(p, NEW_ROBOT);
    if (hit == nullptr) break;
    // Moving one character past the start of the marker makes the next strstr find the following
    // entry and not this one again.
    p = hit + 1;
    DebugLog(2, "\n\nFound another Robot specification entry!  Lets add that to the others!");
    DruidSpec *d = &Druidmap[k];
    // Each lookup starts from p, so the lines of an entry may come in any order. Every entry has
    // to carry all of these labels, since a search does not stop where the entry ends.
    ReadValueFromString(p, "Droidname: ", "%s", d->name, sizeof d->name);
    ReadValueFromString(p, "Maximum speed of this droid: ", "%f", &d->max_speed);
    ReadValueFromString(p, "Class of this droid: ", "%d", &d->droid_class);
    ReadValueFromString(p, "Maximum acceleration of this droid: ", "%f", &d->max_acceleration);
    ReadValueFromString(p, "Maximum energy of this droid: ", "%f", &d->max_energy);
    ReadValueFromString(p, "Rate of energyloss under influence control: ", "%f", &d->energy_loss_rate);
    ReadValueFromString(p, "Weapon type this droid uses: ", "%d", &d->weapon_type);
    ReadValueFromString(p, "Aggression rate of this droid: ", "%d", &d->aggression_rate);
    ReadValueFromString(p, "Is this droid immune to disruptor blasts? ", "%d", &d->disruptor_immune);
    ReadValueFromString(p, "Score gained for destroying one of this type: ", "%d", &d->score);
    ReadValueFromString(p, "Height of this droid : ", "%f", &d->height);
    ReadValueFromString(p, "Weight of this droid : ", "%d", &d->weight);
    ReadValueFromString(p, "Drive of this droid : ", "%d", &d->drive);
    ReadValueFromString(p, "Brain of this droid : ", "%d", &d->brain);
    ReadValueFromString(p, "Sensor 1 of this droid : ", "%d", &d->sensor1);
    ReadValueFromString(p, "Sensor 2 of this droid : ", "%d", &d->sensor2);
    ReadValueFromString(p, "Sensor 3 of this droid : ", "%d", &d->sensor3);
    // Takes the rest of the line as a new buffer owned by the entry, without a carriage return at
    // its end.
    d->notes = ReadAndMalocStringFromData(p, "Notes concerning this droid : ", "\n");
  }

  DebugLog(1, "\n\nThat must have been the last robot.  We're done reading the robot data.");
  DebugLog(1, "\n\nApplying the calibration factors to all droids...");
  // The float fields are scaled in place. The two int fields go through ScaleTruncated, which
  // drops the fraction and refuses what no int can hold: a score of 25 with factor 0.5 is 12.5 and
  // becomes 12.
  for (int k = 0; k < DroidTypeCount; k++) {
    DruidSpec *d = &Druidmap[k];
    d->max_speed *= maxspeed_factor;
    d->max_acceleration *= acceleration_factor;
    d->max_energy *= energy_factor;
    d->energy_loss_rate *= energyloss_factor;
    d->aggression_rate = ScaleTruncated(d->aggression_rate, aggression_factor, "aggression rate", k);
    d->score = ScaleTruncated(d->score, score_factor, "score", k);
  }
}

// Unlike the droid table, an existing bullet table is refilled in place, so pointers to its
// entries stay valid over a second read. Only the four fields read here are overwritten; whatever
// else an entry holds is kept.
void Get_Bullet_Data(const char *text) {
  // Both calls only check that the section markers are present; the counting and searching below
  // run over the whole text.
  LocateStringInData(text, BULLET_SECTION_START);
  LocateStringInData(text, BULLET_SECTION_END);
  DebugLog(2, "\n\nStarting to read bullet data...\n\n");

  int count = CountOccurrences(text, NEW_BULLET);
  if (Bulletmap == nullptr) {
    Bulletmap = (BulletSpec *)MyMalloc((long)sizeof(BulletSpec) * (count + 1));
    // Set only when the table is allocated, so it keeps the size of the first read even if a later
    // ruleset has fewer types. After 5 types and then 3, a ruleset with 5 is still accepted and
    // one with 6 is refused.
    bullet_table_capacity = count;
    DebugLog(1, "\nWe have counted %d different bullet types in the game data file.", count);
    DebugLog(1, "\nMEMORY HAS BEEN ALLOCATED.\nTHE READING CAN BEGIN.\n");
  } else if (count > bullet_table_capacity) {
    // New entries would have neither theme values nor pictures: refuse rather than grow.
    FatalDataProblem(RULESET_FUNCTION,
                     "This ruleset defines %d bullet types, but the bullet table was made for\n"
                     "the %d types of the first ruleset read, and only those have their theme\n"
                     "values and pictures. A mission must not use more bullet types than the\n"
                     "ruleset read at start-up.",
                     count, bullet_table_capacity);
  }
  // May be lower than the capacity; the entries past it stay allocated but are no longer counted
  // as types.
  BulletTypeCount = count;

  const char *p = text;
  for (int k = 0; k < count; k++) {
    const char *hit = strstr(p, NEW_BULLET);
    if (hit == nullptr) break;
    DebugLog(1, "\n\nFound another Bullet specification entry!  Lets add that to the others!");
    // One character further on, so that the next search passes this marker.
    p = hit + 1;
    BulletSpec *b = &Bulletmap[k];
    ReadValueFromString(p, "Time is takes to recharge this bullet/weapon in seconds :", "%f", &b->recharge_time);
    ReadValueFromString(p, "Flying speed of this bullet type :", "%f", &b->speed);
    ReadValueFromString(p, "Damage cause by a hit of this bullet type :", "%d", &b->damage);
    ReadValueFromString(p, "Type of blast this bullet causes when crashing e.g. against a wall :", "%d",
                        &b->blast_type);
  }

  // The factors are looked up from the start of the text, so their section may stand before or
  // after the entries.
  DebugLog(1, "\n\nStarting to read bullet calibration section\n\n");
  float speed_factor = 0, damage_factor = 0;
  ReadValueFromString(text, "Common factor for all bullet's speed values: ", "%f", &speed_factor);
  ReadValueFromString(text, "Common factor for all bullet's damage values: ", "%f", &damage_factor);
  // Speed and damage were just set afresh from the text, so a second read of a ruleset scales the
  // raw values and does not multiply the factor in twice.
  for (int k = 0; k < BulletTypeCount; k++) {
    Bulletmap[k].speed *= speed_factor;
    Bulletmap[k].damage = ScaleTruncated(Bulletmap[k].damage, damage_factor, "bullet damage", k);
  }
  DebugLog(1, "\nEnd of Get_Bullet_Data ( char* DataPointer ) reached.");
}

// The droid and bullet tables index each other: every index must name an entry.
static void CheckTypeIndices(void) {
  // With 5 bullet types the valid weapon types are 0 to 4. Both tables have to be complete by now,
  // as the droids are read before the number of bullet types is known.
  for (int k = 0; k < DroidTypeCount; k++)
    if (Druidmap[k].weapon_type < 0 || Druidmap[k].weapon_type >= BulletTypeCount)
      FatalDataProblem(RULESET_FUNCTION,
                       "Droid type %d (%s) of the ruleset uses weapon type %d, but the ruleset\n"
                       "defines the bullet types 0 to %d only.",
                       k, Druidmap[k].name, Druidmap[k].weapon_type, BulletTypeCount - 1);
  // The blast type is an index into Blastmap, whose size is fixed, so the limit here does not
  // depend on the ruleset.
  for (int k = 0; k < BulletTypeCount; k++)
    if (Bulletmap[k].blast_type < 0 || Bulletmap[k].blast_type >= RULESET_BLAST_TYPES)
      FatalDataProblem(RULESET_FUNCTION,
                       "Bullet type %d of the ruleset causes blast type %d, but there are only\n"
                       "the blast types 0 and 1.",
                       k, Bulletmap[k].blast_type);
}

// Loads one ruleset over whatever was read before.
void ReadRulesetFile(const char *path) {
  if (path == nullptr) ShutdownProgram(-1);  // find_file has said why
  // text and reading_text are the same buffer. The tables keep numbers and copied strings, not
  // pointers into it, which is why it can be freed at the end.
  char *text = ReadHeldDataFile(path, "*** End of game.dat File ***", &reading_text);
  Get_General_Game_Constants(text);
  ReadDroidTypes(text);
  Get_Bullet_Data(text);
  CheckTypeIndices();
  // Both blast types take their time from the same line.
  ReadValueFromString(text, BLAST_TIME, "%f", &Blastmap[0].animation_time);
  ReadValueFromString(text, BLAST_TIME, "%f", &Blastmap[1].animation_time);
  free(text);
  // Cleared together with the free above; otherwise the next ReadHeldDataFile would release the
  // same buffer again.
  reading_text = nullptr;
}

// CRITICAL makes a missing file end the program inside find_file. The path returned lies in
// find_file's reused buffer, so it is handed straight on and not kept.
void Init_Game_Data(const char *file_name) {
  DebugLog(2, "\nint Init_Game_Data ( char* Datafilename ) called.");
  ReadRulesetFile(find_file(file_name, "map/", PLAIN_DIR, CRITICAL));
}
