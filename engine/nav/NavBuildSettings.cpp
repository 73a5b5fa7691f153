/*
 * Checks the settings in order and reports the first one out of range; `error` is left untouched
 * on success.
 */
#include "engine/nav/NavBuildSettings.h"

#include <cmath>

namespace pt {

bool NavBuildSettings::Validate(std::string& error) const {
  auto bad = [&](const char* what) {
    error = what;
    return false;
  };
  // Written as a negated range so that NaN, which fails every comparison, is rejected too. This
  // check also keeps the later division by cellSize away from zero.
  if (!(cellSize >= 0.01f && cellSize <= 10.0f)) return bad("cellSize must lie in [0.01, 10]");
  if (!(cellHeight >= 0.01f && cellHeight <= 10.0f))
    return bad("cellHeight must lie in [0.01, 10]");
  if (!(agentRadius >= 0.0f && agentRadius <= 50.0f)) return bad("agentRadius must lie in [0, 50]");
  // Uses cellHeight, already checked above: at 0.2 the agent must be at least 0.6 high.
  if (!(agentHeight >= cellHeight * 3 && agentHeight <= 100.0f))
    return bad("agentHeight must be at least three cell heights and at most 100");
  if (!(agentClimb >= 0.0f && agentClimb <= agentHeight))
    return bad("agentClimb must lie in [0, agentHeight]");
  if (!(agentSlope >= 0.0f && agentSlope < 90.0f)) return bad("agentSlope must lie in [0, 90)");
  if (tileSize < 16 || tileSize > 128) return bad("tileSize must lie in [16, 128]");
  if (!(edgeMaxError > 0.0f && edgeMaxError <= 10.0f))
    return bad("edgeMaxError must lie in (0, 10]");
  // The defaults pass the border check below: 0.5 / 0.25 gives 2 cells, plus 3 is 5 per side, so
  // 64 + 10 = 74.
  if (maxObstacles < 1 || maxObstacles > 65535) return bad("maxObstacles must lie in [1, 65535]");
  // Tile cache layers store cell columns in bytes: a tile and its border must fit in 255 cells.
  if (tileSize + 2 * (static_cast<int>(std::ceil(agentRadius / cellSize)) + 3) > 255)
    return bad("agentRadius is too large for tileSize and cellSize");
  return true;
}

}  // namespace pt
