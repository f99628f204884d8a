// SPDX-License-Identifier: GPL-2.0-or-later
// The droids' life on their deck: placement on distinct waypoints, healing,
// animation, walking the waypoint graph, and stepping back from each other.
#ifndef CORVANE_PLAY_ENEMY_MOVEMENT_H
#define CORVANE_PLAY_ENEMY_MOVEMENT_H

// Puts the droids of CurLevel on distinct random waypoints; those beyond the
// number of waypoints leave play.
void PlaceEnemiesOnWaypoints(void);
// The droid step of a frame: heal, animate, walk, and let hostile droids attack.
void MoveAllEnemies(void);
void HealEnemies(void);
void AdvanceEnemyPhases(void);
void MoveOneEnemy(int i);
void CheckDroidDroidContacts(int i);
void MoveThisRobotThowardsHisWaypoint(int i);
void PickNextWaypoint(int i);

#endif
