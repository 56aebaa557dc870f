// The battle under a character episode (scene 48, talk/memory_episode.h):
// the stage the talk plays over, the common effect data read on the
// episode's loader thread, and the battle frames that run while the talk
// shows. The fighters' round flow does not start outside the battle scene,
// so the frames only keep the stage and the talk's actors moving.
#pragma once

void BtlEpisode_InstallServices();
