// SPDX-License-Identifier: GPL-2.0-or-later
// The play state written to bytes and read back, and the kept mission's file.
#include "play/kept_mission.h"

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/run_recording.h"
#include "core/debug_log.h"
#include "core/frame_clock.h"
#include "core/game_state.h"
#include "core/plain_file.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/types.h"
#include "data/ruleset.h"
#include "play/bullets_blasts.h"
#include "play/droid_talk.h"
#include "play/mission.h"
#include "play/special_fields.h"
#include "sound/sound.h"
#include "world/enemies.h"
#include "world/influencer.h"
#include "world/map_queries.h"
#include "world/ship.h"

// Turns the state of a running mission into a byte stream and back, and uses that to keep a
// mission in a file on quitting and resume it later. One writer serves for measuring, storing and
// fingerprinting; one reader first checks all bytes against the loaded ship and only then stores
// them in the globals. The file wraps that state in a header with format, mission name, ship
// fingerprint, size and checksum. The order of calls matters: PrepareKeptMission loads the
// mission, notes its identity and holds the checked bytes until ResumePreparedMission applies
// them. A file that cannot be used is renamed, and a note for the player says why.
const char KEPT_MISSION_FILE_NAME[] = "kept-mission";

// Eight separate characters without a terminating zero, so sizeof gives exactly the 8 bytes that
// are written and compared.
static const char KEPT_MAGIC[8] = {'C', 'O', 'R', 'V', 'K', 'E', 'P', 'T'};
static const uint32_t NO_TEXT = 0xFFFFFFFFu;  // the length of an absent remark

// KeepMissionOnQuit keeps nothing while this is 0.
int MissionInPlay = 0;

// ---- Writing ----

// Bytes go to out while they fit; the count goes on, so a first pass with no
// buffer measures. A fingerprint pass feeds a hash instead.
struct Writer {
  unsigned char *out;
  // The room in out, counted from its start and not from n.
  size_t cap;
  // The position of the next byte, which also moves on when nothing is stored. After the last
  // field it is the full size needed, even if that exceeds cap.
  size_t n;
  uint64_t *hash;
};

// Each piece is stored whole or not at all. Testing n <= cap first keeps cap - n from wrapping
// round, since both are unsigned. Once a piece does not fit, n passes cap and stays there, so no
// later piece can land behind a gap. With cap 10 and n 8, a piece of 4 is skipped and n becomes
// 12.
static void PutBytes(Writer &w, const void *bytes, size_t size) {
  const unsigned char *p = (const unsigned char *)bytes;
  if (w.hash != nullptr)
    for (size_t i = 0; i < size; i++) *w.hash = (*w.hash ^ p[i]) * 1099511628211ull;
  if (w.out != nullptr && w.n <= w.cap && size <= w.cap - w.n) memcpy(w.out + w.n, p, size);
  w.n += size;
}

static void PutU8(Writer &w, unsigned value) {
  unsigned char b = (unsigned char)value;
  PutBytes(w, &b, 1);
}

// Splits the value by shifts, low byte first, so the bytes do not depend on the machine's byte
// order: 0x01020304 becomes 04 03 02 01. GetU32 joins them in the same order.
static void PutU32(Writer &w, uint32_t value) {
  unsigned char b[4] = {(unsigned char)value, (unsigned char)(value >> 8), (unsigned char)(value >> 16),
                        (unsigned char)(value >> 24)};
  PutBytes(w, b, 4);
}

static void PutI32(Writer &w, int32_t value) { PutU32(w, (uint32_t)value); }

// The low half goes first; GetU64 relies on that.
static void PutU64(Writer &w, uint64_t value) {
  PutU32(w, (uint32_t)value);
  PutU32(w, (uint32_t)(value >> 32));
}

// Stores the bit pattern, not a decimal form, so the number comes back exactly and equal states
// give equal bytes. memcpy reads the bits without breaking the aliasing rules.
static void PutFloat(Writer &w, float value) {
  uint32_t bits;
  memcpy(&bits, &value, 4);
  PutU32(w, bits);
}

// A length, then the bytes without a terminator. A null pointer and an empty text stay distinct:
// the first is NO_TEXT, the second length 0. Text beyond KEPT_TEXT_MAX is cut here, because
// GetText refuses anything longer.
static void PutText(Writer &w, const char *text) {
  if (text == nullptr) {
    PutU32(w, NO_TEXT);
    return;
  }
  size_t length = strnlen(text, KEPT_TEXT_MAX);
  PutU32(w, (uint32_t)length);
  PutBytes(w, text, length);
}

static void PutTag(Writer &w, const char *tag) { PutBytes(w, tag, 4); }

// Writes every entry, unused ones too, so the section's length depends on the count alone. A
// coordinate of -1 becomes the byte 255, which GetSpots turns back into -1 through int8_t.
static void PutSpots(Writer &w, const TileSpot *spots, int count) {
  for (int i = 0; i < count; i++) {
    PutU8(w, (uint8_t)spots[i].x);
    PutU8(w, (uint8_t)spots[i].y);
  }
}

// A pointer means nothing in a later run, so the current deck is kept as its index in the ship. A
// level that is not in the ship gives -1, which the reader refuses because it accepts indexes from
// 0 up.
static int DeckPosition(const Level *level) {
  for (int i = 0; i < curShip.level_count; i++)
    if (curShip.levels[i] == level) return i;
  return -1;
}

// The order and width of the fields are the format: GetPlayState must read exactly this sequence.
// Any field added, removed or moved here needs the same change there, and a new
// KEPT_MISSION_FORMAT so that files of the former layout are refused by their format instead of
// being misread. PlayStateHash covers these bytes too, so its values change as well.
static void PutPlayState(Writer &w) {
  PutTag(w, "GAME");
  PutFloat(w, Score);
  PutI32(w, ShownScore);
  PutFloat(w, DeathCount);
  PutI32(w, AlertLevel);
  PutFloat(w, InBlastSoundTimer);
  PutFloat(w, RefreshSoundTimer);
  PutFloat(w, DoorTimer);
  PutFloat(w, RefreshPhaseCounter);
  PutU32(w, LastAlertSoundTime);
  PutI32(w, RechargeCallsLeft());
  PutI32(w, history_index);
  PutFloat(w, transfer_hold_time);
  PutI32(w, InvincibleMode);
  PutI32(w, MissionStartPointCount);
  PutI32(w, MissionStartPoint);
  PutI32(w, DeckPosition(CurLevel));
  // With the generator's state kept, the resumed mission draws the same random numbers it would
  // have drawn without the break.
  RandomState random = GetRandomState();
  PutU32(w, random.next);
  for (uint32_t word : random.words) PutU32(w, word);

  PutTag(w, "DECK");
  PutU32(w, (uint32_t)curShip.level_count);
  for (int i = 0; i < curShip.level_count; i++) {
    const Level &level = *curShip.levels[i];
    PutI32(w, level.number);
    PutI32(w, level.xlen);
    PutI32(w, level.ylen);
    PutI32(w, level.empty);
    PutFloat(w, level.light_timer);
    PutI32(w, level.color);
    // Only the xlen bytes of each row are written, with no row length; the reader takes xlen from
    // the loaded ship after checking that the kept deck has the same size.
    for (int y = 0; y < level.ylen; y++) PutBytes(w, level.map[y], (size_t)level.xlen);
    PutSpots(w, level.refresh_tiles, MAX_REFRESHES_ON_LEVEL);
    PutSpots(w, level.door_tiles, MAX_DOORS_ON_LEVEL);
    PutSpots(w, level.alert_tiles, MAX_ALERTS_ON_LEVEL);
  }

  PutTag(w, "INFL");
  PutI32(w, Me.type);
  PutI32(w, Me.status);
  // GetPlayState picks these twelve up by position as f[0] to f[11], so the order must match its
  // NAMES table and its assignments.
  for (float f : {Me.speed.x, Me.speed.y, Me.pos.x, Me.pos.y, Me.health, Me.energy, Me.reload_wait, Me.phase, Me.timer,
                  Me.cry_time, Me.transfer_sound_time, Me.text_time})
    PutFloat(w, f);
  PutText(w, Me.text);
  for (const PositionHistoryEntry &entry : Me.position_history) {
    PutFloat(w, entry.x);
    PutFloat(w, entry.y);
    PutI32(w, entry.deck);
  }

  PutTag(w, "DROI");
  PutI32(w, DroidCount);
  PutU32(w, ENEMY_SLOTS);
  // All slots go out in their order, whether in use or not, so a droid keeps its slot number and
  // the shooter index of a shot still names the same slot after reading.
  for (const Enemy &e : AllEnemys) {
    PutI32(w, e.type);
    PutI32(w, e.deck);
    for (float f : {e.pos.x, e.pos.y, e.speed.x, e.speed.y, e.energy, e.phase}) PutFloat(w, f);
    PutI32(w, e.target_waypoint);
    PutI32(w, e.previous_waypoint);
    PutI32(w, e.status);
    for (float f : {e.wait_time, e.reload_wait, e.text_time}) PutFloat(w, f);
    PutText(w, e.text);
  }

  PutTag(w, "SHOT");
  PutU32(w, MAX_BULLETS);
  // The pictures of a shot are left out, being pointers into this run's memory; the reader resets
  // them.
  for (const Bullet &b : AllBullets) {
    for (float f : {b.pos.x, b.pos.y, b.last_pos.x, b.last_pos.y, b.speed.x, b.speed.y}) PutFloat(w, f);
    PutU8(w, b.type);
    PutU8(w, b.phase);
    PutI32(w, b.frames);
    PutFloat(w, b.age);
    PutU8(w, (uint8_t)b.from_influencer);
    PutI32(w, b.shooter);
    PutFloat(w, b.angle);
  }

  PutTag(w, "BLST");
  PutU32(w, MAX_BLASTS);
  for (const Blast &b : AllBlasts) {
    PutFloat(w, b.pos.x);
    PutFloat(w, b.pos.y);
    PutI32(w, b.type);
    PutFloat(w, b.phase);
    PutI32(w, b.burn_text_done);
    PutU8(w, b.harmless);
  }
  PutTag(w, "END.");
}

// Returns the size the state needs, not the size stored. A result above cap means that out is
// incomplete and must not be used; a call with a null buffer and cap 0 only measures.
size_t WritePlayState(unsigned char *out, size_t cap) {
  Writer w = {out, cap, 0, nullptr};
  PutPlayState(w);
  return w.n;
}

// ---- Reading ----

// Reads in two passes over the same bytes: the first only checks, the second
// (apply set) also stores, so a refusal leaves the game as it was.
struct Reader {
  const unsigned char *in;
  size_t size;
  // Never beyond size, since Take moves it only after checking the room; size - at therefore
  // cannot wrap.
  size_t at;
  int apply;
  // Once set it stays set, and every further read yields nothing. Callers can read a run of fields
  // and look at it afterwards.
  int failed;
  char *reason;
  size_t reason_size;
};

// Only the first failure is recorded, as later ones would merely follow from it. The attribute
// lets the compiler check the arguments against the format text. A caller that wants no reason may
// pass a null buffer.
__attribute__((format(printf, 2, 3))) static void Fail(Reader &r, const char *format, ...) {
  if (r.failed) return;
  r.failed = 1;
  if (r.reason == nullptr || r.reason_size == 0) return;
  va_list args;
  va_start(args, format);
  vsnprintf(r.reason, r.reason_size, format, args);
  va_end(args);
}

// The one place where input is consumed, so every bounds check is here. Comparing with the bytes
// left, instead of adding to at, keeps a huge length from overflowing: with size 10 and at 8, a
// request for 4 fails because only 2 remain. The result points into the input and lives only as
// long as it does.
static const unsigned char *Take(Reader &r, size_t size) {
  if (r.failed) return nullptr;
  if (size > r.size - r.at) {
    Fail(r, "it is cut short");
    return nullptr;
  }
  const unsigned char *p = r.in + r.at;
  r.at += size;
  return p;
}

// Gives 0 after a failure, which looks like a real 0; test r.failed before drawing conclusions
// from the value.
static uint32_t GetU32(Reader &r) {
  const unsigned char *p = Take(r, 4);
  if (p == nullptr) return 0;
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

static uint8_t GetU8(Reader &r) {
  const unsigned char *p = Take(r, 1);
  return p != nullptr ? *p : 0;
}

static uint64_t GetU64(Reader &r) {
  uint64_t low = GetU32(r);
  return low | (uint64_t)GetU32(r) << 32;
}

// A whole number from low to high; anything else refuses the state.
static int32_t GetInt(Reader &r, int32_t low, int32_t high, const char *what) {
  // After any failure the result is low, so a caller that goes on still holds a value inside the
  // range. GetPlayState depends on this when it uses the deck index before looking at failed.
  int32_t value = (int32_t)GetU32(r);
  if (!r.failed && (value < low || value > high)) {
    Fail(r, "its %s (%d) is outside %d to %d", what, (int)value, (int)low, (int)high);
    return low;
  }
  return r.failed ? low : value;
}

// A finite number of sane size; no timer, position or energy of the game is
// ever infinite, not a number or beyond a billion, and such a value would
// spread (into the steps of a shot's flight, say).
static float GetFloat(Reader &r, const char *what) {
  uint32_t bits = GetU32(r);
  float value;
  memcpy(&value, &bits, 4);
  // The negated comparison is deliberate: every comparison with a NaN is false, so this form
  // refuses it, while a plain test for above 1e9 would let it pass.
  if (!r.failed && !(std::fabs(value) <= 1e9f)) {
    Fail(r, "its %s is not a number of the game", what);
    return 0;
  }
  return r.failed ? 0 : value;
}

// The score alone may grow beyond a billion (it carries over from mission to
// mission); it is only ever cut to whole numbers within their range.
static float GetScore(Reader &r) {
  uint32_t bits = GetU32(r);
  float value;
  memcpy(&value, &bits, 4);
  if (!r.failed && !std::isfinite(value)) {
    Fail(r, "its score is not a number of the game");
    return 0;
  }
  return r.failed ? 0 : value;
}

// A point on the deck or just beside it (a body or a shot at the edge).
static void CheckOnDeck(Reader &r, float x, float y, const Level *level, const char *what) {
  // On a deck 20 tiles wide, x may run from -2 to 22. The coordinates have passed GetFloat before,
  // so neither is a NaN that would slip through these comparisons.
  const float MARGIN = 2;
  if (!r.failed && (x < -MARGIN || y < -MARGIN || x > level->xlen + MARGIN || y > level->ylen + MARGIN))
    Fail(r, "%s lies at (%g, %g), off deck %d", what, (double)x, (double)y, level->number);
}

// A finite number from low to high.
static float GetFloatIn(Reader &r, float low, float high, const char *what) {
  float value = GetFloat(r, what);
  if (!r.failed && (value < low || value > high)) {
    Fail(r, "its %s (%g) is outside %g to %g", what, (double)value, (double)low, (double)high);
    return low;
  }
  return r.failed ? low : value;
}

// The tags hold no data. They stop a reading that has got out of step with the writer at the next
// section, with a reason that names it.
static void ExpectTag(Reader &r, const char *tag) {
  const unsigned char *p = Take(r, 4);
  if (p != nullptr && memcmp(p, tag, 4) != 0) Fail(r, "its section \"%.4s\" is missing", tag);
}

// Remarks point into texts that live on: the game's own lines where the kept
// text is one of them, else a copy in this pool, which each reading refills.
enum { TEXT_POOL_SIZE = 64 * 1024 };
// Me.text and the droids' texts may point in here, so the pool may only be refilled when all of
// these pointers are replaced as well.
static char text_pool[TEXT_POOL_SIZE];
static size_t text_pool_used = 0;

// The kept bytes have no terminator, hence the comparison by length first and then by content,
// which also keeps memcmp inside the known line. Only a text that matches no line of the game
// costs room in the pool, its length plus one for the terminator. A null result means no remark,
// not a failure.
static const char *LivingText(const char *text, size_t length) {
  auto same = [&](const char *known) {
    return known != nullptr && strlen(known) == length && memcmp(known, text, length) == 0;
  };
  for (const char *known : InfluBurntTexts)
    if (same(known)) return known;
  for (const char *known : CollisionTexts)
    if (same(known)) return known;
  for (const char *known : EnemyHitTexts)
    if (same(known)) return known;
  if (same(MissionStartComment)) return MissionStartComment;
  for (int i = 0; i < curShip.level_count; i++)
    if (same(curShip.levels[i]->enter_comment)) return curShip.levels[i]->enter_comment;
  if (length == 0) return "";
  if (length + 1 > TEXT_POOL_SIZE - text_pool_used) return nullptr;  // the remark is dropped
  char *copy = text_pool + text_pool_used;
  memcpy(copy, text, length);
  copy[length] = '\0';
  text_pool_used += length + 1;
  return copy;
}

static const char *GetText(Reader &r, const char *what) {
  uint32_t length = GetU32(r);
  if (r.failed || length == NO_TEXT) return nullptr;
  if (length > KEPT_TEXT_MAX) {
    Fail(r, "its %s is %u bytes long, more than any remark", what, (unsigned)length);
    return nullptr;
  }
  const unsigned char *p = Take(r, length);
  if (p == nullptr) return nullptr;
  // A zero inside the text would end the string early, so it would no longer match its stated
  // length.
  if (memchr(p, 0, length) != nullptr) {
    Fail(r, "its %s holds a zero byte", what);
    return nullptr;
  }
  // The checking pass returns null even for a good text, so it uses up nothing in the pool.
  return r.apply ? LivingText((const char *)p, length) : nullptr;
}

// The slot tables have a fixed size in the program; with another count the fields after it would
// be read into the wrong slots, so a difference refuses the state.
static void ExpectCount(Reader &r, uint32_t expected, const char *what) {
  uint32_t count = GetU32(r);
  if (!r.failed && count != expected)
    Fail(r, "it has %u %s where this game has %u", (unsigned)count, what, (unsigned)expected);
}

static void GetSpots(Reader &r, TileSpot *spots, int count, const Level &level) {
  for (int i = 0; i < count; i++) {
    int8_t x = (int8_t)GetU8(r);
    int8_t y = (int8_t)GetU8(r);
    // Only the pair (-1, -1) marks an unused entry. A single negative coordinate, such as (-1, 5),
    // is refused as off the deck.
    bool unused = x == -1 && y == -1;
    if (!r.failed && !unused && (x < 0 || y < 0 || x >= level.xlen || y >= level.ylen))
      Fail(r, "a special tile of deck %d lies at (%d, %d), off the deck", level.number, x, y);
    if (r.apply) spots[i] = TileSpot{x, y};
  }
}

// A deck number a droid or a history entry may name: one of the ship's.
static bool IsShipDeckNumber(int number) { return DeckWithNumber(number) != nullptr; }

// Mirrors PutPlayState field by field. Both passes run the same checks, and they decide alike
// because storing never changes what is checked against: deck numbers and sizes are compared, not
// overwritten. That is why the second pass does not stop halfway after the first has succeeded. A
// new check must keep to this and must not depend on a value that the apply pass sets.
static void GetPlayState(Reader &r) {
  const int32_t BIG = 2000000000;
  ExpectTag(r, "GAME");
  float score = GetScore(r);
  int32_t shown = GetInt(r, -BIG, BIG, "shown score");
  float death_count = GetFloatIn(r, 0, 1e9f, "kill weight");
  int32_t alert = GetInt(r, 0, 3, "alert level");
  float blast_sound = GetFloat(r, "blast sound timer");
  float refresh_sound = GetFloat(r, "refresh sound timer");
  float door_timer = GetFloat(r, "door timer");
  float refresh_phase = GetFloatIn(r, 0, 1e9f, "refresh phase");
  uint32_t alert_sound = GetU32(r);
  int32_t recharge = GetInt(r, 1, 3, "refresh count");
  int32_t history = GetInt(r, 0, INFLUENCER_HISTORY_SIZE - 1, "position history index");
  float transfer_hold = GetFloat(r, "transfer hold time");
  int32_t invincible = GetInt(r, 0, 1, "invincible switch");
  int32_t start_count = GetInt(r, 0, BIG, "start point count");
  // Without start points only 0 is accepted; with 4 of them the range is 0 to 3.
  int32_t start_point = GetInt(r, 0, start_count > 0 ? start_count - 1 : 0, "start point");
  int32_t deck = GetInt(r, 0, curShip.level_count - 1, "current deck");
  RandomState random;
  random.next = GetU32(r);
  for (uint32_t &word : random.words) word = GetU32(r);
  if (!r.failed && random.next >= RANDOM_STATE_WORDS) Fail(r, "its random state is out of range");
  // Everything above was read into locals, so the checking pass leaves the globals alone.
  if (r.apply) {
    Score = score;
    ShownScore = shown;
    DeathCount = death_count;
    AlertLevel = alert;
    InBlastSoundTimer = blast_sound;
    RefreshSoundTimer = refresh_sound;
    DoorTimer = door_timer;
    RefreshPhaseCounter = refresh_phase;
    LastAlertSoundTime = alert_sound;
    SetRechargeCallsLeft(recharge);
    history_index = history;
    transfer_hold_time = transfer_hold;
    InvincibleMode = invincible;
    MissionStartPointCount = start_count;
    MissionStartPoint = start_point;
    CurLevel = curShip.levels[deck];
    SetRandomState(random);
  }

  ExpectTag(r, "DECK");
  ExpectCount(r, (uint32_t)curShip.level_count, "decks");
  for (int i = 0; i < curShip.level_count && !r.failed; i++) {
    Level &level = *curShip.levels[i];
    int32_t number = (int32_t)GetU32(r);
    int32_t xlen = (int32_t)GetU32(r);
    int32_t ylen = (int32_t)GetU32(r);
    // These three must equal the loaded ship's exactly. The match is what makes the row lengths
    // below right and keeps the copies within the deck's map.
    if (!r.failed && (number != level.number || xlen != level.xlen || ylen != level.ylen)) {
      Fail(r, "its deck at position %d (number %d, %d x %d) is not the ship's (number %d, %d x %d)", i, (int)number,
           (int)xlen, (int)ylen, level.number, level.xlen, level.ylen);
      break;
    }
    int32_t empty = GetInt(r, 0, 1, "deck cleared mark");
    float light = GetFloat(r, "deck light timer");
    int32_t color = GetInt(r, 0, LEVEL_COLORS - 1, "deck colour");
    if (r.apply) {
      level.empty = empty;
      level.light_timer = light;
      level.color = color;
    }
    for (int y = 0; y < level.ylen && !r.failed; y++) {
      const unsigned char *row = Take(r, (size_t)level.xlen);
      if (row == nullptr) break;
      for (int x = 0; x < level.xlen; x++)
        if (row[x] >= TILE_CODE_COUNT) {
          Fail(r, "deck %d has the tile code %d at (%d, %d)", level.number, row[x], x, y);
          // Leaves only the loop over the columns; the loops over rows and decks end through their
          // own test of r.failed.
          break;
        }
      if (r.apply) memcpy(level.map[y], row, (size_t)level.xlen);
    }
    GetSpots(r, level.refresh_tiles, MAX_REFRESHES_ON_LEVEL, level);
    GetSpots(r, level.door_tiles, MAX_DOORS_ON_LEVEL, level);
    GetSpots(r, level.alert_tiles, MAX_ALERTS_ON_LEVEL, level);
  }

  ExpectTag(r, "INFL");
  int32_t type = GetInt(r, 0, DroidTypeCount - 1, "Influencer's type");
  int32_t status = GetInt(r, 0, STATUS_COUNT - 1, "Influencer's mode");
  // KeepMissionOnQuit never writes such a state, and resuming it would start with a mission
  // already lost.
  if (!r.failed && status == STATUS_TERMINATED) Fail(r, "its Influencer is destroyed");
  float f[12];
  static const char *const NAMES[12] = {"Influencer's speed",    "Influencer's speed",      "Influencer's position",
                                        "Influencer's position", "Influencer's health",     "Influencer's energy",
                                        "Influencer's reload",   "Influencer's phase",      "Influencer's timer",
                                        "Influencer's cry time", "Influencer's sound time", "Influencer's remark time"};
  for (int k = 0; k < 12; k++) f[k] = GetFloat(r, NAMES[k]);
  // Taken from the index just read and not from CurLevel, which during the checking pass is still
  // the deck from before. If reading has failed, deck is 0.
  const Level *here = curShip.levels[deck];
  CheckOnDeck(r, f[2], f[3], here, "the Influencer");
  const char *text = GetText(r, "Influencer's remark");
  if (r.apply) {
    Me.type = type;
    Me.status = status;
    Me.speed = Finepoint{f[0], f[1]};
    Me.pos = Finepoint{f[2], f[3]};
    Me.health = f[4];
    Me.energy = f[5];
    Me.reload_wait = f[6];
    Me.phase = f[7];
    Me.timer = f[8];
    Me.cry_time = f[9];
    Me.transfer_sound_time = f[10];
    Me.text_time = f[11];
    Me.text = text;
  }
  for (PositionHistoryEntry &entry : Me.position_history) {
    float x = GetFloat(r, "position history");
    float y = GetFloat(r, "position history");
    int32_t number = (int32_t)GetU32(r);
    if (!r.failed && !IsShipDeckNumber(number))
      Fail(r, "its position history names deck %d, which the ship lacks", (int)number);
    if (r.apply) entry = PositionHistoryEntry{x, y, number};
  }

  ExpectTag(r, "DROI");
  int32_t droids = GetInt(r, 0, ENEMY_SLOTS, "droid count");
  ExpectCount(r, ENEMY_SLOTS, "droid slots");
  for (Enemy &e : AllEnemys) {
    if (r.failed) break;
    int32_t etype = GetInt(r, -1, DroidTypeCount - 1, "droid type");
    int32_t edeck = (int32_t)GetU32(r);
    if (!r.failed && edeck != -1 && !IsShipDeckNumber(edeck))
      Fail(r, "a droid stands on deck %d, which the ship lacks", (int)edeck);
    float ef[6];
    for (float &v : ef) v = GetFloat(r, "droid's position, speed, energy or phase");
    if (!r.failed && edeck != -1) CheckOnDeck(r, ef[0], ef[1], DeckWithNumber(edeck), "a droid");
    int32_t target = GetInt(r, -1, MAX_WAYPOINTS_ON_LEVEL - 1, "droid's waypoint");
    int32_t previous = GetInt(r, -1, MAX_WAYPOINTS_ON_LEVEL - 1, "droid's waypoint");
    int32_t estatus = GetInt(r, 0, STATUS_COUNT - 1, "droid's status");
    // A slot out of play may have type -1 and deck -1. A live droid may not, because its type and
    // deck are used to look up its data.
    if (!r.failed && IsLiveStatus(estatus) && (etype < 0 || edeck == -1))
      Fail(r, "a droid in play has no type or no deck");
    float wait = GetFloat(r, "droid's wait");
    float reload = GetFloat(r, "droid's reload");
    float text_time = GetFloat(r, "droid's remark time");
    const char *etext = GetText(r, "droid's remark");
    if (r.apply) {
      e.type = etype;
      e.deck = edeck;
      e.pos = Finepoint{ef[0], ef[1]};
      e.speed = Finepoint{ef[2], ef[3]};
      e.energy = ef[4];
      e.phase = ef[5];
      e.target_waypoint = target;
      e.previous_waypoint = previous;
      e.status = estatus;
      e.wait_time = wait;
      e.reload_wait = reload;
      e.text_time = text_time;
      e.text = etext;
    }
  }
  if (r.apply) DroidCount = droids;

  ExpectTag(r, "SHOT");
  ExpectCount(r, MAX_BULLETS, "shot slots");
  // The slots' pictures are freed before their shots change; they are drawn anew.
  if (r.apply) DeleteAllBullets();
  for (Bullet &b : AllBullets) {
    if (r.failed) break;
    float bf[6];
    for (float &v : bf) v = GetFloat(r, "shot's position or speed");
    CheckOnDeck(r, bf[0], bf[1], here, "a shot");
    CheckOnDeck(r, bf[2], bf[3], here, "a shot");
    uint8_t btype = GetU8(r);
    // STATUS_OUT is accepted beside the ruleset's types, as it marks a slot without a shot.
    if (!r.failed && btype != STATUS_OUT && !IsValidBulletType(btype))
      Fail(r, "a shot has the type %d, which the ruleset lacks", btype);
    uint8_t phase = GetU8(r);
    int32_t frames = GetInt(r, 0, 0x7FFFFFFF, "shot's frame count");
    float age = GetFloat(r, "shot's age");
    uint8_t from = GetU8(r);
    if (!r.failed && from > 1) Fail(r, "a shot's side mark (%d) is neither 0 nor 1", from);
    int32_t shooter = GetInt(r, -1, ENEMY_SLOTS - 1, "shot's shooter");
    float angle = GetFloat(r, "shot's angle");
    if (r.apply) {
      b.pos = Finepoint{bf[0], bf[1]};
      b.last_pos = Finepoint{bf[2], bf[3]};
      b.speed = Finepoint{bf[4], bf[5]};
      b.type = btype;
      b.phase = phase;
      b.frames = frames;
      b.age = age;
      b.from_influencer = (Sint8)from;
      b.shooter = shooter;
      b.angle = angle;
      b.pictures_made = 0;
      for (SDL_Surface *&picture : b.pictures) picture = nullptr;
    }
  }

  ExpectTag(r, "BLST");
  ExpectCount(r, MAX_BLASTS, "blast slots");
  for (Blast &b : AllBlasts) {
    if (r.failed) break;
    float x = GetFloat(r, "blast's position");
    float y = GetFloat(r, "blast's position");
    CheckOnDeck(r, x, y, here, "a blast");
    // Read without a range, because the permitted types are three separate codes and not a run of
    // numbers.
    int32_t btype = (int32_t)GetU32(r);
    if (!r.failed && btype != BULLET_BLAST && btype != DROID_BLAST && btype != STATUS_OUT)
      Fail(r, "a blast has the type %d", (int)btype);
    float phase = GetFloat(r, "blast's phase");
    int32_t burnt = GetInt(r, 0, 1, "blast's remark mark");
    uint8_t harmless = GetU8(r);
    if (!r.failed && harmless > 1) Fail(r, "a blast's harmless mark (%d) is neither 0 nor 1", harmless);
    if (r.apply) b = Blast{Finepoint{x, y}, btype, phase, burnt, harmless};
  }
  ExpectTag(r, "END.");
  // The state must use up its input exactly; leftover bytes mean that the size or the layout does
  // not belong to it.
  if (!r.failed && r.at != r.size) Fail(r, "it has %lu bytes after its end", (unsigned long)(r.size - r.at));
}

// Returns 0 when the state is set and -1 when it is refused, with the reason in the caller's
// buffer. A null input counts as empty and is refused as cut short.
int ReadPlayState(const unsigned char *in, size_t size, char *reason, size_t reason_size) {
  if (reason != nullptr && reason_size > 0) reason[0] = '\0';
  if (in == nullptr) size = 0;
  Reader check = {in, size, 0, 0, 0, reason, reason_size};
  GetPlayState(check);
  if (check.failed) return -1;
  // Reset only after the check has succeeded. A refused state leaves the current remarks in use,
  // and some of them may lie in the pool.
  text_pool_used = 0;
  Reader apply = {in, size, 0, 1, 0, reason, reason_size};
  GetPlayState(apply);
  return apply.failed ? -1 : 0;
}

// ---- The mission's identity ----

static char identity_name[MISSION_FILE_NAME_SIZE] = "";
static uint64_t identity_fingerprint = 0;

// Call this on a freshly loaded ship, before a kept state is applied: the deck colours and maps go
// into the hash, and GetPlayState overwrites both. A fingerprint taken afterwards would describe
// the kept state instead of the data files, and ReadKeptMission would refuse the mission's own
// file.
void NoteMissionIdentity(const char *name) {
  snprintf(identity_name, sizeof identity_name, "%s", name != nullptr ? name : "");
  uint64_t hash = 14695981039346656037ull;
  // With no buffer and a hash set, the Put functions feed their bytes into the fingerprint and
  // store nothing.
  Writer w = {nullptr, 0, 0, &hash};
  PutBytes(w, curShip.area_name, strnlen(curShip.area_name, sizeof curShip.area_name));
  PutI32(w, curShip.level_count);
  for (int i = 0; i < curShip.level_count; i++) {
    const Level &level = *curShip.levels[i];
    PutI32(w, level.number);
    PutI32(w, level.xlen);
    PutI32(w, level.ylen);
    PutI32(w, level.color);
    for (int y = 0; y < level.ylen; y++) PutBytes(w, level.map[y], (size_t)level.xlen);
    PutI32(w, level.waypoint_count);
    // The count itself is hashed above, while the loop also stops at the array's size, so an
    // excessive count cannot read past the waypoints.
    for (int k = 0; k < level.waypoint_count && k < MAX_WAYPOINTS_ON_LEVEL; k++) {
      const Waypoint &wp = level.waypoints[k];
      PutU8(w, wp.x);
      PutU8(w, wp.y);
      PutI32(w, wp.connection_count);
      for (int c = 0; c < wp.connection_count && c < MAX_WP_CONNECTIONS; c++) PutI32(w, wp.connections[c]);
    }
  }
  PutI32(w, curShip.lift_count);
  // Entry lift_count is included: with a count of 3, entries 0 to 3 are hashed, as far as the
  // array reaches.
  for (int i = 0; i <= curShip.lift_count && i < SHIP_MAX_LIFTS; i++) {
    const Lift &lift = curShip.lifts[i];
    for (int32_t v : {lift.deck, lift.x, lift.y, lift.up, lift.down, lift.lift_row}) PutI32(w, v);
  }
  PutI32(w, DroidTypeCount);
  PutI32(w, BulletTypeCount);
  identity_fingerprint = hash;
}

const char *MissionIdentityName(void) { return identity_name; }
uint64_t MissionIdentityFingerprint(void) { return identity_fingerprint; }

// ---- The kept file ----

// FNV-1a, 32 bits.
static uint32_t Checksum(const unsigned char *bytes, size_t size) {
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < size; i++) hash = (hash ^ bytes[i]) * 16777619u;
  return hash;
}

uint32_t PlayStateHash(void) {
  // The buffer grows to the largest state seen and is kept: a recorded run
  // hashes every frame.
  static unsigned char *bytes = nullptr;
  static size_t cap = 0;
  // The first call has cap 0 and only measures; the buffer is then grown and the state written
  // again. Later calls write at once unless the state has outgrown the buffer.
  size_t size = WritePlayState(bytes, cap);
  if (size > cap) {
    unsigned char *grown = (unsigned char *)realloc(bytes, size);
    // The old buffer stays valid and owned when realloc fails. The result 0 then stands for no
    // hash.
    if (grown == nullptr) return 0;
    bytes = grown;
    cap = size;
    size = WritePlayState(bytes, cap);
  }
  return Checksum(bytes, size);
}

// Returns the size needed in the same way as WritePlayState, so callers measure with a null buffer
// first. The header comes before the state, in the order in which ReadKeptMission takes it apart.
size_t WriteKeptMission(unsigned char *out, size_t cap) {
  Writer w = {out, cap, 0, nullptr};
  PutBytes(w, KEPT_MAGIC, sizeof KEPT_MAGIC);
  PutU32(w, KEPT_MISSION_FORMAT);
  PutText(w, CORVANE_VERSION);
  PutText(w, identity_name);
  PutU64(w, identity_fingerprint);
  size_t state_size = WritePlayState(nullptr, 0);
  PutU32(w, (uint32_t)state_size);
  // The checksum stands before the bytes it covers, so four zero bytes hold its place until the
  // state is written.
  size_t checksum_at = w.n;
  PutU32(w, 0);
  size_t state_at = w.n;
  Writer state = {w.out, w.cap, w.n, nullptr};
  PutPlayState(state);
  w.n = state.n;
  // Filled in only when the whole file fitted; otherwise the checksum would run over bytes that
  // were never written. The separate writer starts at the reserved place and leaves the total in
  // w.n alone.
  if (out != nullptr && w.n <= cap) {
    Writer fix = {out, cap, checksum_at, nullptr};
    PutU32(fix, Checksum(out + state_at, state_size));
  }
  return w.n;
}

// The header is checked from the general to the particular, so the reason names the first real
// difference: file kind, format, mission, ship, size, then checksum. With apply 0 nothing in the
// game changes. Success gives 0, a refusal -1.
int ReadKeptMission(const unsigned char *in, size_t size, int apply, char *reason, size_t reason_size) {
  if (reason != nullptr && reason_size > 0) reason[0] = '\0';
  if (in == nullptr) size = 0;
  Reader r = {in, size, 0, 0, 0, reason, reason_size};
  const unsigned char *magic = Take(r, sizeof KEPT_MAGIC);
  if (magic != nullptr && memcmp(magic, KEPT_MAGIC, sizeof KEPT_MAGIC) != 0)
    Fail(r, "it is no kept mission of this game");
  uint32_t format = GetU32(r);
  if (!r.failed && format != KEPT_MISSION_FORMAT)
    Fail(r, "it was kept by another version of the game (format %u; this one reads format %d)", (unsigned)format,
         KEPT_MISSION_FORMAT);
  char version[64] = "";
  uint32_t length = GetU32(r);
  // Leaves room for the terminator: at most 63 bytes go into the 64, and the zeros the array
  // starts with end the string. The mission name below is handled the same way.
  if (!r.failed && length >= sizeof version) Fail(r, "its game version is %u bytes long", (unsigned)length);
  const unsigned char *p = Take(r, length);
  if (p != nullptr) memcpy(version, p, length);
  char name[MISSION_FILE_NAME_SIZE] = "";
  length = GetU32(r);
  if (!r.failed && length >= sizeof name) Fail(r, "its mission name is %u bytes long", (unsigned)length);
  p = Take(r, length);
  if (p != nullptr) memcpy(name, p, length);
  // The comparison of lengths catches a name with a zero byte inside, which strcmp alone would
  // read only up to that byte.
  if (!r.failed && (strlen(name) != length || strcmp(name, identity_name) != 0))
    Fail(r, "it is a mission of %s, not of %s", name, identity_name);
  uint64_t fingerprint = GetU64(r);
  if (!r.failed && fingerprint != identity_fingerprint)
    Fail(r, "it was kept on another ship: the mission's data files have changed since (kept by %s)", version);
  uint32_t state_size = GetU32(r);
  uint32_t checksum = GetU32(r);
  if (!r.failed && state_size != r.size - r.at)
    Fail(r, state_size > r.size - r.at ? "it is cut short" : "it has bytes after its end");
  // Runs only when the stated size equals the bytes left, which keeps the sum inside the buffer.
  if (!r.failed && Checksum(r.in + r.at, state_size) != checksum) Fail(r, "it is damaged (its checksum is wrong)");
  if (r.failed) return -1;
  if (!apply) {
    // The state is checked without being set.
    Reader check = {r.in + r.at, state_size, 0, 0, 0, reason, reason_size};
    GetPlayState(check);
    return check.failed ? -1 : 0;
  }
  return ReadPlayState(r.in + r.at, state_size, reason, reason_size);
}

// ---- Keeping, forgetting, resuming ----

static char note[KEPT_REASON_SIZE + 3 * FIND_FILE_PATH_SIZE + 300] = "";

const char *KeptMissionNote(void) { return note; }

int KeepingMissions(void) {
  // A recorded or replayed run keeps nothing, removes nothing and resumes
  // nothing: its frames start from the mission start and must not touch the
  // player's kept mission.
  if (RecordingOrReplaying()) return 0;
  // Without a settings folder there is no place for the file.
  return ConfigDir[0] != '\0';
}

int KeptMissionPath(char *path, size_t size) {
  if (ConfigDir[0] == '\0') return 0;
  int n = snprintf(path, size, "%s/%s", ConfigDir, KEPT_MISSION_FILE_NAME);
  // snprintf returns the length it wanted; a value of size or more means the path was cut, and a
  // cut path must not be used.
  return n >= 0 && (size_t)n < size;
}

// Returns 0 only when the file is written. With nothing to keep it gives -1 and leaves the note
// alone; only a failed attempt to save writes one.
int KeepMissionOnQuit(void) {
  if (!KeepingMissions() || !MissionInPlay || GameOver || Me.status == STATUS_TERMINATED) return -1;
  char path[FIND_FILE_PATH_SIZE];
  if (!KeptMissionPath(path, sizeof path)) return -1;
  // The menu's mode is not the Influencer's: the first frame after the
  // resume sets its mode from the keys held, as every frame does.
  int status = Me.status;
  if (status == STATUS_MENU || status == STATUS_PAUSE || status == STATUS_CHEESE) Me.status = STATUS_MOBILE;
  size_t size = WriteKeptMission(nullptr, 0);
  unsigned char *bytes = (unsigned char *)malloc(size);
  int saved = -1;
  if (bytes != nullptr) {
    WriteKeptMission(bytes, size);
    saved = SaveFileAtomically(path, bytes, size);
  }
  // The mode was changed only for the bytes; the menu still in charge gets its own back, whether
  // the saving worked or not.
  Me.status = status;
  if (saved != 0) {
    snprintf(note, sizeof note, "The mission could not be kept in %s: %s", path,
             bytes == nullptr ? "out of memory" : strerror(errno));
    DebugLog(0, "\n%s\n", note);
  } else {
    DebugLog(1, "\nThe mission is kept in %s (%lu bytes).\n", path, (unsigned long)size);
  }
  free(bytes);
  return saved;
}

void ForgetKeptMission(void) {
  if (!KeepingMissions()) return;
  char path[FIND_FILE_PATH_SIZE];
  if (!KeptMissionPath(path, sizeof path)) return;
  // Anything but a plain file under this name is left where it is.
  if (PathKind(path) == PATH_PLAIN && remove(path) != 0)
    DebugLog(0, "\nThe kept mission %s could not be removed: %s\n", path, strerror(errno));
}

// The name of a file of the settings folder as the player knows it.
static const char *InSettingsFolder(const char *path, char *shown, size_t size) {
  const char *slash = strrchr(path, '/');
  snprintf(shown, size, "~/.corvaneClassic/%s", slash != nullptr ? slash + 1 : path);
  return shown;
}

// Renames the unreadable file beside itself, so nothing in it is lost, and
// says why: in full on standard error, in short for the screen.
static void SetAside(const char *path, const char *reason) {
  // The longest ending, ".unreadable-100", has 15 characters, so the 20 extra bytes hold it behind
  // the longest path.
  char aside[FIND_FILE_PATH_SIZE + 20];
  snprintf(aside, sizeof aside, "%s.unreadable", path);
  // Looks for a free name so that files set aside earlier survive. If ".unreadable" and
  // ".unreadable-2" exist, the loop moves on to ".unreadable-3", finds it missing and stops.
  for (int k = 2; k <= 100 && PathKind(aside) != PATH_MISSING; k++)
    snprintf(aside, sizeof aside, "%s.unreadable-%d", path, k);
  int renamed = rename(path, aside) == 0;
  // Taken at once, because the calls that follow may change errno.
  const char *fault = renamed ? "" : strerror(errno);
  if (renamed)
    DebugLog(0, "\nThe kept mission %s cannot be resumed: %s. It is set aside as %s.\n", path, reason, aside);
  else
    DebugLog(0, "\nThe kept mission %s cannot be resumed: %s. It could not be set aside (%s).\n", path, reason, fault);
  char shown[FIND_FILE_PATH_SIZE + 40], shown_aside[FIND_FILE_PATH_SIZE + 40];
  InSettingsFolder(path, shown, sizeof shown);
  InSettingsFolder(aside, shown_aside, sizeof shown_aside);
  if (renamed)
    snprintf(note, sizeof note,
             "The kept mission %s cannot be resumed: %s.\n\nIt is set aside as %s.\n\nA new mission starts.", shown,
             reason, shown_aside);
  else
    snprintf(note, sizeof note,
             "The kept mission %s cannot be resumed: %s.\n\nIt could not be set aside (%s).\n\nA new mission starts.",
             shown, reason, fault);
}

// Holds the checked file between PrepareKeptMission and ResumePreparedMission. It is owned here,
// and both functions free it.
static unsigned char *prepared = nullptr;
static size_t prepared_size = 0;

// The whole file, up to KEPT_MISSION_MAX_SIZE bytes; none with the reason.
static unsigned char *ReadKeptFile(const char *path, size_t *size, char *reason, size_t reason_size) {
  FILE *file = OpenPlainFile(path, "rb");
  if (file == nullptr) {
    snprintf(reason, reason_size, "it cannot be opened (%s)",
             PathKind(path) == PATH_NOT_PLAIN ? "it is not a plain file" : strerror(errno));
    return nullptr;
  }
  // One byte more than allowed is requested, so a file over the limit shows itself by n reaching
  // KEPT_MISSION_MAX_SIZE + 1, without asking for its size beforehand.
  unsigned char *bytes = (unsigned char *)malloc(KEPT_MISSION_MAX_SIZE + 1);
  size_t n = bytes != nullptr ? fread(bytes, 1, KEPT_MISSION_MAX_SIZE + 1, file) : 0;
  // Must be asked before fclose, after which the stream may no longer be used.
  int error = ferror(file);
  fclose(file);
  const char *fault = bytes == nullptr            ? "there is no memory to read it"
                      : error                     ? "it cannot be read"
                      : n > KEPT_MISSION_MAX_SIZE ? "it is far larger than any kept mission"
                                                  : nullptr;
  if (fault != nullptr) {
    snprintf(reason, reason_size, "%s", fault);
    free(bytes);
    return nullptr;
  }
  *size = n;
  return bytes;
}

// Returns KEPT_NONE when there is nothing to resume, KEPT_SET_ASIDE when the file was refused, and
// KEPT_READY when ResumePreparedMission may follow. Any earlier prepared state and note are
// dropped first. From the point where the file could be read, the mission called name is loaded as
// a side effect, even if the state is then refused.
int PrepareKeptMission(const char *name) {
  note[0] = '\0';
  free(prepared);
  prepared = nullptr;
  prepared_size = 0;
  if (!KeepingMissions()) return KEPT_NONE;
  char path[FIND_FILE_PATH_SIZE];
  if (!KeptMissionPath(path, sizeof path) || PathKind(path) == PATH_MISSING) return KEPT_NONE;
  char reason[KEPT_REASON_SIZE] = "";
  size_t size = 0;
  unsigned char *bytes = ReadKeptFile(path, &size, reason, sizeof reason);
  if (bytes == nullptr) {
    SetAside(path, reason);
    return KEPT_SET_ASIDE;
  }
  // The mission is loaded afresh: the kept state is checked against its ship.
  free(LoadMission(name));
  // Must come between the loading and the check, since ReadKeptMission compares the file's name
  // and fingerprint with the ones noted here.
  NoteMissionIdentity(name);
  if (ReadKeptMission(bytes, size, 0, reason, sizeof reason) != 0) {
    free(bytes);
    SetAside(path, reason);
    return KEPT_SET_ASIDE;
  }
  // The buffer now belongs to prepared and is not freed here.
  prepared = bytes;
  prepared_size = size;
  return KEPT_READY;
}

// Gives -1 without a successful PrepareKeptMission before it. A prepared state serves once: it is
// released whether or not it could be applied, so a second call also gives -1.
int ResumePreparedMission(void) {
  if (prepared == nullptr) return -1;
  HoldFrameDuration();
  char reason[KEPT_REASON_SIZE] = "";
  int read = ReadKeptMission(prepared, prepared_size, 1, reason, sizeof reason);
  // Nothing set in the game points into these bytes, as LivingText has copied any remark that is
  // not one of the game's own lines.
  free(prepared);
  prepared = nullptr;
  prepared_size = 0;
  if (read != 0) return -1;  // checked when prepared: cannot happen
  GameOver = 0;
  // Comes after the reading, which has set CurLevel and its colour to those of the kept mission.
  ChangeMusic(CurLevel->music, CurLevel->color);
  return 0;
}
