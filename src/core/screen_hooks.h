// Where the rules meet the screens: the simulation calls these when the
// Influencer starts a takeover, uses a console or a lift, or is defeated,
// and the mission start when the briefing is due.
// Start-up fills them in; unset (tests, tools), the rules go on without them.
#ifndef CORVANE_CORE_SCREEN_HOOKS_H
#define CORVANE_CORE_SCREEN_HOOKS_H

// The takeover game against droid slot droid (a touch in transfer mode).
extern void (*TakeoverScreen)(int droid);
// The console terminal and the lift ride, from the tile under the Influencer.
extern void (*KonsoleScreen)(void);
extern void (*LiftScreen)(void);
// The defeat screens (white noise, the final picture, the high-score entry),
// after the explosion; without them the defeat only holds the frame clock.
extern void (*DefeatScreens)(void);
// The victory screens (the deck going on, the end title), before the mission ends.
extern void (*VictoryScreens)(void);
// The briefing and the clear screen after it, given the mission text; the
// mission start calls it once the Influencer is on its start point.
extern void (*BriefingScreen)(const char *mission_text);

#endif
