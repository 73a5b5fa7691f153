#pragma once
#include <string>

namespace pt {

// How a navigation mesh is voxelised and cut into tiles. Agent sizes are in metres and degrees;
// cellSize and cellHeight are the voxel size.
struct NavBuildSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentClimb = 0.4f;   // tallest step an agent walks up
  float agentSlope = 45.0f;  // steepest walkable slope, degrees
  float cellSize = 0.25f;
  float cellHeight = 0.2f;
  int tileSize = 64;  // cells along a tile's side
  float edgeMaxError = 1.3f;
  int maxObstacles = 1024;
  int buildThreads = 0;  // 0: one per hardware thread (at most 4)

  // False with a reason when a value cannot build a mesh.
  bool Validate(std::string& error) const;
};

}  // namespace pt
