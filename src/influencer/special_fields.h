// What the tile under the Influencer does when it arrives there: consoles,
// lifts and refresh points.
#ifndef CORVANE_INFLUENCER_SPECIAL_FIELDS_H
#define CORVANE_INFLUENCER_SPECIAL_FIELDS_H

// The console and lift screens, set once they exist; unset, the tiles do nothing.
extern void (*KonsoleScreen)(void);
extern void (*LiftScreen)(void);

// 1 when the Influencer's mode lets it use a console or a lift.
int InfluencerMayActivate(void);
// Called with the Influencer's new position at the end of each movement step.
void ActSpecialField(float x, float y);

#endif
