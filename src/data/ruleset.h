// SPDX-License-Identifier: GPL-2.0-or-later
// The ruleset: general game constants, the droid type table and the bullet
// and blast tables, read from a marked-text file ("corvane.ruleset").
#ifndef CORVANE_DATA_RULESET_H
#define CORVANE_DATA_RULESET_H

struct SDL_Surface;

enum {
  RULESET_NAME_SIZE = 20,        // a droid type name: up to 19 characters and the terminator
  RULESET_MAX_PHASES = 12,       // picture slots of a bullet or blast type
  RULESET_MIN_DROID_TYPES = 24,  // the picture loader needs a portrait for each of the first 24
  RULESET_BLAST_TYPES = 2
};

// One droid type; the index in Druidmap is the type number.
struct DruidSpec {
  char name[RULESET_NAME_SIZE];
  float max_speed;
  int droid_class;
  float max_acceleration;
  float max_energy;
  float energy_loss_rate;
  int weapon_type;
  int aggression_rate;
  int disruptor_immune;
  int score;
  float height;
  int weight;
  int drive;
  int brain;
  int sensor1;
  int sensor2;
  int sensor3;
  char *notes;
};

// One bullet type. phases and phase_changes_per_second come from the theme,
// pictures from the picture loader.
struct BulletSpec {
  float recharge_time;
  float speed;
  int damage;
  int phases;
  float phase_changes_per_second;
  int blast_type;
  SDL_Surface *pictures[RULESET_MAX_PHASES];
};

// One blast type; phases from the theme, pictures from the picture loader.
struct BlastSpec {
  int phases;
  float animation_time;
  SDL_Surface *pictures[RULESET_MAX_PHASES];
};

// DroidTypeCount entries and one zero-filled spare; rebuilt at every read.
extern DruidSpec *Druidmap;
extern int DroidTypeCount;
// BulletTypeCount entries and one spare; allocated at the first read and
// overwritten in place later, so theme values and pictures survive.
extern BulletSpec *Bulletmap;
extern int BulletTypeCount;
extern BlastSpec Blastmap[RULESET_BLAST_TYPES];

extern float DeathCountDrainRate;
extern int AlertStep;
extern float AlertBonusRate;
extern float CollisionEnergyFactor;
extern float BlastDamageRadius;
extern float DroidBodyRadius;
extern float BlastDamageRate;
extern float DoorStepTime;

// Reads the ruleset file_name from the "map/" folder; data errors end the program.
void Init_Game_Data(const char *file_name);
// The same on a path that has already been looked up.
void ReadRulesetFile(const char *path);

void Get_General_Game_Constants(const char *text);
void ReadDroidTypes(const char *text);
void Get_Bullet_Data(const char *text);

// Releases both type tables and zeroes their counts, so the next read starts
// as at start-up (tests and the fuzz harness).
void ReleaseRulesetTables(void);

#endif
