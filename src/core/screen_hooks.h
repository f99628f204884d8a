// SPDX-License-Identifier: GPL-2.0-or-later
// Where the rules meet the screens: the simulation opens these when the
// Influencer starts a takeover, uses a console or a lift, or is defeated,
// and the mission start when the briefing is due.
// Start-up installs the game's screens; with none installed (tests, tools)
// the rules go on without them. Like every seam of the game, each is
// installed with its Set...Hook function, and none (nullptr) removes it.
#ifndef CORVANE_CORE_SCREEN_HOOKS_H
#define CORVANE_CORE_SCREEN_HOOKS_H

typedef void (*ScreenHook)(void);
typedef void (*TakeoverScreenHook)(int droid);
typedef void (*BriefingScreenHook)(const char *mission_text);

// The takeover game against droid slot droid (a touch in transfer mode).
void SetTakeoverScreenHook(TakeoverScreenHook hook);
// The console terminal and the lift ride, from the tile under the Influencer.
void SetKonsoleScreenHook(ScreenHook hook);
void SetLiftScreenHook(ScreenHook hook);
// The defeat screens (white noise, the final picture, the high-score entry),
// after the explosion; without them the defeat only holds the frame clock.
void SetDefeatScreensHook(ScreenHook hook);
// The victory screens (the deck going on, the end title), before the mission ends.
void SetVictoryScreensHook(ScreenHook hook);
// The briefing and the clear screen after it, given the mission text; the
// mission start opens it once the Influencer is on its start point.
void SetBriefingScreenHook(BriefingScreenHook hook);

// Each runs the installed screen and returns 1, or returns 0 when there is none.
int OpenTakeoverScreen(int droid);
int OpenKonsoleScreen(void);
int OpenLiftScreen(void);
int OpenDefeatScreens(void);
int OpenVictoryScreens(void);
int OpenBriefingScreen(const char *mission_text);

#endif
