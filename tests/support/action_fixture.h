// SPDX-License-Identifier: GPL-2.0-or-later
// A tiny world for the gameplay scenarios: an in-memory ruleset with round
// numbers, decks drawn as text, droids put where a test wants them, and frames
// of a fixed length on the virtual clock.
#ifndef CORVANE_TESTS_SUPPORT_ACTION_FIXTURE_H
#define CORVANE_TESTS_SUPPORT_ACTION_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "core/types.h"
#include "data/ruleset.h"
#include "world/ship.h"

namespace action_test {

// Droid types of the fixture ruleset: type t has class t / 3 (0 to 7), maximum
// speed 2, acceleration 10, energy 20 + 10 t, loss rate 1, weapon BULLET_SLOW,
// aggression 0, score 10 t; type 0 has speed 3 and energy 40.
enum { TYPE_COUNT = 24 };
// Bullet types: 0 speed 5 damage 10 reload 0.5; 1 speed 10 damage 20 reload 0.2;
// 2 speed 20 damage 30 reload 0.1; 3 the flash, damage 15.
enum { BULLET_SLOW = 0, BULLET_FAST = 1, BULLET_VERY_FAST = 2, TYPE_BULLET_COUNT = 4 };

extern DruidSpec TestDroidTypes[TYPE_COUNT + 1];
extern BulletSpec TestBulletTypes[TYPE_BULLET_COUNT + 1];

struct ActionTest : ::testing::Test {
  void SetUp() override;
  void TearDown() override;

  // Makes the deck current (number 0, deck 0 of the ship). Characters: '.' floor,
  // '#' solid wall, '-' straight wall left to right, 'D' closed door, 'O' open door
  // (both in a wall left to right), 'R' refresh point, 'C' console, 'L' lift, 'A'
  // alert light; the first row is row 0. Special tiles are listed as on a real deck.
  Level *Deck(std::initializer_list<const char *> rows, int number = 0);
  // An alive droid at full energy on the current deck; returns its slot.
  int AddDroid(int type, float x, float y, int deck = -1);
  // A waypoint of the current deck; returns its index.
  int AddWaypoint(int x, int y, std::initializer_list<int> connections = {});
  void PlaceInfluencer(float x, float y);
  // Frames of the headless driver; the first one already lasts ms.
  void Frames(int count, uint32_t ms);
  // A frame length for the next frames without running one.
  void UseFrameTime(uint32_t ms);
};

}  // namespace action_test

#endif
