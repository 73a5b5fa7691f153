/*
 * Turns level geometry into a tiled Detour mesh, lets obstacles cut into it and answers point and
 * path queries. Build sorts triangles and solids into tile buckets, workers rasterise each tile
 * into layers, and the calling thread then feeds those to the tile cache, which makes the mesh
 * tiles. Adding or removing an obstacle queues a request and sets dirty_; Update carries the queue
 * out and raises version_, which tells holders of polygon references to check them again. Release
 * takes the whole set down, and until the next successful Build the queries fail on the null
 * query_.
 */
#include "engine/nav/NavMesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

namespace pt {

namespace {

// The one flag in use: WalkableProcess puts it on walkable polygons and filter_ asks for it, so
// both ends have to agree on this bit.
constexpr unsigned short kWalkFlag = 1;
// Longest polygon chain CalculatePath can hold. A longer route is cut off here, ends on another
// polygon than the goal's and so is reported as not complete.
constexpr int kMaxPathPolys = 512;
// Size of the search node pool. A search that uses it up returns the best partial route found so
// far.
constexpr int kQueryNodes = 4096;

// Tiles are small and rebuilt rarely, so they are stored as they are.
struct CopyCompressor : dtTileCacheCompressor {
  // The copy is as large as its source, so a buffer of this size fits the output exactly.
  int maxCompressedSize(const int bufferSize) override { return bufferSize; }
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                    const int maxCompressedSize, int* compressedSize) override {
    if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, bufferSize);
    *compressedSize = bufferSize;
    return DT_SUCCESS;
  }
  dtStatus decompress(const unsigned char* compressed, const int compressedSize,
                      unsigned char* buffer, const int maxBufferSize, int* bufferSize) override {
    // Checked before the copy, so a buffer that is too small is left untouched and the caller sees
    // a failure status.
    if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, compressedSize);
    *bufferSize = compressedSize;
    return DT_SUCCESS;
  }
};

// Every polygon the tile cache builds is plain walkable ground.
struct WalkableProcess : dtTileCacheMeshProcess {
  // The tile cache calls this each time it makes a mesh tile, so tiles rebuilt around an obstacle
  // get the same areas and flags as those from the first build.
  void process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
               unsigned short* polyFlags) override {
    for (int i = 0; i < params->polyCount; ++i) {
      if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) {
        polyAreas[i] = 0;
        polyFlags[i] = kWalkFlag;
      } else {
        // No flags means no match with the filter's include mask, so queries pass over the
        // polygon.
        polyFlags[i] = 0;
      }
    }
  }
};

// One layer as dtBuildTileCacheLayer allocated it. There is no destructor: whoever holds it calls
// dtFree, until addTile succeeds and the tile cache takes the memory over.
struct LayerData {
  unsigned char* data = nullptr;
  int size = 0;
};

// Smallest power of two that is not below v: 5 gives 8, 8 stays 8, and 0 gives 1.
unsigned NextPow2(unsigned v) {
  unsigned p = 1;
  while (p < v) p <<= 1;
  return p;
}

// Rounds down: 8 gives 3, 9 also gives 3, and both 0 and 1 give 0.
unsigned Log2(unsigned v) {
  unsigned r = 0;
  while ((1u << (r + 1)) <= v) ++r;
  return r;
}

// Builds the compressed layers of one tile. Runs on worker threads: touches only its own data.
class TileRasterizer {
 public:
  TileRasterizer(const NavGeometry& geometry, const NavBuildSettings& s, const Vec3& origin,
                 float minY, float maxY, dtTileCacheCompressor& compressor)
      : geometry_(geometry),
        s_(s),
        origin_(origin),
        minY_(minY),
        maxY_(maxY),
        compressor_(compressor) {
    cfg_.cs = s.cellSize;
    cfg_.ch = s.cellHeight;
    cfg_.walkableSlopeAngle = s.agentSlope;
    // World sizes become whole cells, each rounded to the strict side: height and radius up, climb
    // down. With cells 0.25 high, an agent of 1.9 needs 8 free cells, and a climb of 0.6 allows
    // steps of 2.
    cfg_.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg_.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
    cfg_.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg_.maxSimplificationError = s.edgeMaxError;
    cfg_.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg_.tileSize = s.tileSize;
    // Erosion eats walkableRadius cells inwards from the edge of the field, so the border has to
    // be wider than that or the tile proper would shrink. A radius of 3 cells gives a border of 6,
    // and a tile of 48 cells is rasterised as 60 by 60.
    cfg_.borderSize = cfg_.walkableRadius + 3;
    cfg_.width = cfg_.tileSize + cfg_.borderSize * 2;
    cfg_.height = cfg_.tileSize + cfg_.borderSize * 2;
    // Compared with the upward part of a unit normal: a slope limit of 60 degrees gives 0.5, and
    // steeper triangles fall below it.
    walkableThreshold_ = std::cos(s.agentSlope * math::kDeg2Rad);
  }

  // Triangles and solids that may touch tile (tx, ty), border included.
  void Build(int tx, int ty, const std::vector<int>& tris, const std::vector<int>& solids,
             std::vector<LayerData>& out) {
    const float tileWorld = s_.tileSize * s_.cellSize;
    float bmin[3] = {origin_.x + tx * tileWorld, minY_, origin_.z + ty * tileWorld};
    float bmax[3] = {origin_.x + (tx + 1) * tileWorld, maxY_, origin_.z + (ty + 1) * tileWorld};
    // The field reaches into the neighbouring tiles, so that erosion near a seam sees the same
    // ground from both sides and the tiles meet without a gap. Height needs no border, as a tile
    // spans the full range already.
    const float border = cfg_.borderSize * cfg_.cs;
    bmin[0] -= border;
    bmin[2] -= border;
    bmax[0] += border;
    bmax[2] += border;

    rcContext ctx(false);
    rcHeightfield* hf = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcHeightfieldLayerSet* lset = rcAllocHeightfieldLayerSet();
    // `ok` guards each later stage, so a failure skips the rest, adds nothing to `out` and still
    // reaches the frees at the end.
    bool ok = hf && chf && lset &&
              rcCreateHeightfield(&ctx, *hf, cfg_.width, cfg_.height, bmin, bmax, cfg_.cs, cfg_.ch);
    if (ok && !tris.empty()) {
      const auto& verts = geometry_.Vertices();
      const auto& all = geometry_.Triangles();
      const auto& walkable = geometry_.Walkable();
      // Scratch buffers are emptied but keep their capacity from tile to tile.
      indices_.clear();
      areas_.clear();
      for (int t : tris) {
        const int* v = &all[t * 3];
        indices_.insert(indices_.end(), {v[0], v[1], v[2]});
        // Steep or unwalkable triangles are rasterised too, as null area: they carry no agent but
        // still take up headroom and block the way.
        areas_.push_back(walkable[t] &&
                                 FlatEnough(&verts[v[0] * 3], &verts[v[1] * 3], &verts[v[2] * 3])
                             ? RC_WALKABLE_AREA
                             : RC_NULL_AREA);
      }
      ok = rcRasterizeTriangles(&ctx, verts.data(), geometry_.VertexCount(), indices_.data(),
                                areas_.data(), static_cast<int>(areas_.size()), *hf,
                                cfg_.walkableClimb);
    }
    if (ok) {
      // The first filter can make spans walkable, such as a low kerb beside a floor, so it runs
      // before the two that take away ledges and spans with too little headroom. All three must
      // come before the compact field, which copies their result.
      rcFilterLowHangingWalkableObstacles(&ctx, cfg_.walkableClimb, *hf);
      rcFilterLedgeSpans(&ctx, cfg_.walkableHeight, cfg_.walkableClimb, *hf);
      rcFilterWalkableLowHeightSpans(&ctx, cfg_.walkableHeight, *hf);
      ok = rcBuildCompactHeightfield(&ctx, cfg_.walkableHeight, cfg_.walkableClimb, *hf, *chf);
    }
    // Runs before the solids are marked, so marking a footprint adds no agent radius of its own.
    if (ok) ok = rcErodeWalkableArea(&ctx, cfg_.walkableRadius, *chf);
    if (ok) {
      for (int si : solids) {
        // With a climb of 0.4, cells 0.2 high and a solid from 0 to 2, the range cleared is -0.6
        // to 1.6: ground slightly below the base is caught, and the top at 2 is left out.
        const NavGeometry::Solid& solid = geometry_.Solids()[si];
        // The ground inside the shape goes; its top (at maxY) stays walkable.
        rcMarkConvexPolyArea(&ctx, solid.footprint.data(),
                             static_cast<int>(solid.footprint.size() / 3),
                             solid.minY - s_.agentClimb - s_.cellHeight,
                             solid.maxY - 2 * s_.cellHeight, RC_NULL_AREA, *chf);
      }
      // Floors above one another go into separate layers, since a layer stores a single height per
      // cell. One tile can therefore add several entries to `out`.
      ok = rcBuildHeightfieldLayers(&ctx, *chf, cfg_.borderSize, cfg_.walkableHeight, *lset);
    }
    if (ok) {
      for (int i = 0; i < lset->nlayers; ++i) {
        const rcHeightfieldLayer& layer = lset->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        header.ty = ty;
        // Layers of one tile share tx and ty, and this index keeps them apart in the tile cache.
        header.tlayer = i;
        dtVcopy(header.bmin, layer.bmin);
        dtVcopy(header.bmax, layer.bmax);
        // Span tops are rounded up to whole cells; reading them half a cell lower leaves every
        // floor within half a cell of its true height (see the origin in Build).
        header.bmin[1] -= 0.5f * s_.cellHeight;
        header.bmax[1] -= 0.5f * s_.cellHeight;
        // The header stores cell counts in single bytes, so the tile size, which is the layer's
        // width without the border, has to be at most 255.
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        LayerData d;
        // On success d.data belongs to this code. A layer that fails is left out and the others
        // still go in.
        if (dtStatusSucceed(dtBuildTileCacheLayer(&compressor_, &header, layer.heights, layer.areas,
                                                  layer.cons, &d.data, &d.size)))
          out.push_back(d);
      }
    }
    // These accept null, so they also serve when one of the allocations above failed.
    rcFreeHeightfieldLayerSet(lset);
    rcFreeCompactHeightfield(chf);
    rcFreeHeightField(hf);
  }

 private:
  // The sign of the normal counts: a triangle wound to face down has a negative n[1] and is
  // refused, however flat. A triangle without area has length 0 and is refused before the
  // division.
  bool FlatEnough(const float* a, const float* b, const float* c) const {
    float e0[3], e1[3], n[3];
    rcVsub(e0, b, a);
    rcVsub(e1, c, a);
    rcVcross(n, e0, e1);
    const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    return len > 0 && n[1] / len > walkableThreshold_;
  }

  const NavGeometry& geometry_;
  // A reference, like geometry_: both have to outlive the rasterizer. Build passes its own
  // settings_ here.
  const NavBuildSettings& s_;
  Vec3 origin_;
  float minY_, maxY_;
  // One instance serves all workers at once, which works because CopyCompressor has no state.
  dtTileCacheCompressor& compressor_;
  rcConfig cfg_{};
  float walkableThreshold_ = 0;
  std::vector<int> indices_;
  std::vector<unsigned char> areas_;
};

}  // namespace

// The tile cache keeps plain pointers to these three, so they have to stay at one address and
// outlive it.
struct NavMesh::TileCacheParts {
  dtTileCacheAlloc alloc;
  CopyCompressor compressor;
  WalkableProcess process;
};

// The filter is made once and survives rebuilds, so Filter() can be used with or without a mesh.
NavMesh::NavMesh() : filter_(std::make_unique<dtQueryFilter>()) {
  filter_->setIncludeFlags(kWalkFlag);
  filter_->setExcludeFlags(0);
}

NavMesh::~NavMesh() {
  Release();
}

// The query and the tile cache go before what they point to: the query uses navMesh_, and the tile
// cache frees its memory through parts_. Null pointers are accepted, so calling this on an empty
// mesh is harmless.
void NavMesh::Release() {
  dtFreeNavMeshQuery(query_);
  dtFreeTileCache(tileCache_);
  dtFreeNavMesh(navMesh_);
  query_ = nullptr;
  tileCache_ = nullptr;
  navMesh_ = nullptr;
  parts_.reset();
  dirty_ = false;
  // Raised even when nothing replaces the mesh, as references into the old one are dead.
  ++version_;
}

// The old mesh goes first, so a failure at any stage, even invalid settings, leaves no mesh rather
// than the previous one.
bool NavMesh::Build(const NavGeometry& geometry, const NavBuildSettings& settings,
                    std::string& error) {
  Release();
  if (!settings.Validate(error)) return false;
  settings_ = settings;
  Vec3 gmin, gmax;
  if (!geometry.Bounds(gmin, gmax)) {
    error = "no geometry to build from";
    return false;
  }
  const float tileWorld = settings.tileSize * settings.cellSize;
  // Rounded up so that the last, partly filled tile counts: 25 units over tiles of 10 make 3.
  // Geometry with no extent along an axis still gets one tile.
  const int tilesX = std::max(1, static_cast<int>(std::ceil((gmax.x - gmin.x) / tileWorld)));
  const int tilesZ = std::max(1, static_cast<int>(std::ceil((gmax.z - gmin.z) / tileWorld)));
  // Tested before the buckets are allocated, which bounds their number. 256 x 256 is the largest
  // square grid that passes.
  if (static_cast<long>(tilesX) * tilesZ > 1 << 16) {
    error = "the geometry spans too many tiles (" + std::to_string(tilesX) + " x " +
            std::to_string(tilesZ) + ")";
    return false;
  }
  // Room above the highest surface for the agent, below the lowest for the climb. The extra
  // half cell puts the lowest ground in the middle of a cell, so that it comes out at its own
  // height once the tiles read their heights half a cell lower.
  const float minY = gmin.y - settings.agentClimb - settings.cellHeight * 1.5f;
  const float maxY = gmax.y + settings.agentHeight;

  // Buckets of triangles and solids per tile, border included.
  const int borderCells = static_cast<int>(std::ceil(settings.agentRadius / settings.cellSize)) + 3;
  // Has to equal the border TileRasterizer works out from the same formula. If it were smaller,
  // triangles reaching only into a tile's border would be missing there.
  const float border = borderCells * settings.cellSize;
  std::vector<std::vector<int>> tileTris(tilesX * tilesZ), tileSolids(tilesX * tilesZ);
  // Puts an item into each tile that its box, widened by the border, touches. With tiles of 10, a
  // border of 1 and x from 8.5 to 9.5, the widened box runs from 7.5 to 10.5 and lands in tiles 0
  // and 1.
  auto bucket = [&](float x0, float z0, float x1, float z1, std::vector<std::vector<int>>& into,
                    int item) {
    // Widening can push a box at the rim outside the grid, hence the clamps.
    int ax =
        std::clamp(static_cast<int>(std::floor((x0 - border - gmin.x) / tileWorld)), 0, tilesX - 1);
    int bx =
        std::clamp(static_cast<int>(std::floor((x1 + border - gmin.x) / tileWorld)), 0, tilesX - 1);
    int az =
        std::clamp(static_cast<int>(std::floor((z0 - border - gmin.z) / tileWorld)), 0, tilesZ - 1);
    int bz =
        std::clamp(static_cast<int>(std::floor((z1 + border - gmin.z) / tileWorld)), 0, tilesZ - 1);
    for (int z = az; z <= bz; ++z)
      for (int x = ax; x <= bx; ++x) into[z * tilesX + x].push_back(item);
  };
  const auto& verts = geometry.Vertices();
  const auto& tris = geometry.Triangles();
  for (int t = 0; t < geometry.TriangleCount(); ++t) {
    // Starts inside out, so the first vertex sets all four limits.
    float x0 = 1e30f, z0 = 1e30f, x1 = -1e30f, z1 = -1e30f;
    for (int k = 0; k < 3; ++k) {
      const float* v = &verts[tris[t * 3 + k] * 3];
      x0 = std::min(x0, v[0]);
      x1 = std::max(x1, v[0]);
      z0 = std::min(z0, v[2]);
      z1 = std::max(z1, v[2]);
    }
    bucket(x0, z0, x1, z1, tileTris, t);
  }
  // The bucket stores the index into Solids(), which the rasterizer looks up again.
  for (size_t i = 0; i < geometry.Solids().size(); ++i) {
    const auto& fp = geometry.Solids()[i].footprint;
    float x0 = 1e30f, z0 = 1e30f, x1 = -1e30f, z1 = -1e30f;
    // The footprint is a flat list of x, y, z; the height plays no part in choosing tiles.
    for (size_t k = 0; k < fp.size(); k += 3) {
      x0 = std::min(x0, fp[k]);
      x1 = std::max(x1, fp[k]);
      z0 = std::min(z0, fp[k + 2]);
      z1 = std::max(z1, fp[k + 2]);
    }
    bucket(x0, z0, x1, z1, tileSolids, static_cast<int>(i));
  }

  // Tiles are independent: rasterise them on a few threads, then add them in tile order.
  parts_ = std::make_unique<TileCacheParts>();
  const int tileTotal = tilesX * tilesZ;
  // One slot per tile: workers write to different slots without a lock, and the order in which
  // they finish does not affect the result.
  std::vector<std::vector<LayerData>> layers(tileTotal);
  // hardware_concurrency may return 0 when it cannot tell, which the clamp turns into 1. The
  // ceiling of 4 applies to the automatic choice, not to a number set by hand.
  int threads = settings.buildThreads > 0
                    ? settings.buildThreads
                    : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
  threads = std::clamp(threads, 1, std::max(1, tileTotal));
  std::atomic<int> next{0};
  // Each worker takes the next free index from the shared counter, so a tile is built exactly once
  // and slow tiles do not hold up the others. Index 7 in a grid 3 wide is x 1, z 2, the reverse of
  // the bucket's z * tilesX + x.
  auto work = [&] {
    // One rasterizer per worker, as its scratch buffers cannot be shared.
    TileRasterizer raster(geometry, settings_, gmin, minY, maxY, parts_->compressor);
    for (int i = next++; i < tileTotal; i = next++)
      raster.Build(i % tilesX, i / tilesX, tileTris[i], tileSolids[i], layers[i]);
  };
  if (threads == 1) {
    work();
  } else {
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i) pool.emplace_back(work);
    // The layers are read below, so all workers have to be done first.
    for (auto& t : pool) t.join();
  }

  int layerTotal = 0, maxLayers = 1;
  for (const auto& l : layers) {
    layerTotal += static_cast<int>(l.size());
    maxLayers = std::max(maxLayers, static_cast<int>(l.size()));
  }
  // For the exits before the tile cache owns the data.
  auto freeLayers = [&] {
    for (auto& l : layers)
      for (auto& d : l) dtFree(d.data);
  };
  if (layerTotal == 0) {
    freeLayers();
    parts_.reset();
    error = "no walkable surface in the geometry";
    return false;
  }

  dtTileCacheParams tcp{};
  tcp.orig[0] = gmin.x;
  tcp.orig[1] = minY;
  tcp.orig[2] = gmin.z;
  tcp.cs = settings.cellSize;
  tcp.ch = settings.cellHeight;
  tcp.width = settings.tileSize;
  tcp.height = settings.tileSize;
  tcp.walkableHeight = settings.agentHeight;
  tcp.walkableRadius = settings.agentRadius;
  tcp.walkableClimb = settings.agentClimb;
  tcp.maxSimplificationError = settings.edgeMaxError;
  // Enough slots for every tile to be as deep as the deepest: 10 tiles with up to 2 layers make
  // 20.
  tcp.maxTiles = tileTotal * maxLayers;
  tcp.maxObstacles = settings.maxObstacles;

  // A 32-bit polygon reference holds tile index, polygon index and a salt. Sharing 22 bits leaves
  // 10 for the salt, the fewest Detour accepts. 20 tiles round up to 32, which takes 5 bits and
  // leaves 17, or 131072 polygons per tile; the cap of 14 keeps at least 8 bits for polygons.
  const unsigned tileBits = std::min(14u, Log2(NextPow2(static_cast<unsigned>(tcp.maxTiles))));
  const unsigned polyBits = 22 - tileBits;
  dtNavMeshParams nmp{};
  nmp.orig[0] = gmin.x;
  nmp.orig[1] = minY;
  nmp.orig[2] = gmin.z;
  nmp.tileWidth = tileWorld;
  nmp.tileHeight = tileWorld;
  nmp.maxTiles = 1 << tileBits;
  nmp.maxPolys = 1 << polyBits;

  tileCache_ = dtAllocTileCache();
  navMesh_ = dtAllocNavMesh();
  query_ = dtAllocNavMeshQuery();
  if (!tileCache_ || !navMesh_ || !query_ ||
      dtStatusFailed(
          tileCache_->init(&tcp, &parts_->alloc, &parts_->compressor, &parts_->process)) ||
      dtStatusFailed(navMesh_->init(&nmp)) || dtStatusFailed(query_->init(navMesh_, kQueryNodes))) {
    freeLayers();
    Release();
    error = "Detour could not set up the mesh";
    return false;
  }
  for (auto& l : layers)
    for (auto& d : l) {
      dtCompressedTileRef ref = 0;
      // With this flag a successful add hands the memory to the tile cache. After a failure it is
      // still ours, so it is freed here and the build goes on without that layer.
      if (dtStatusFailed(tileCache_->addTile(d.data, d.size, DT_COMPRESSEDTILE_FREE_DATA, &ref))) {
        dtFree(d.data);
        continue;
      }
      tileCache_->buildNavMeshTile(ref, navMesh_);
    }
  boundsMin_ = Vec3(gmin.x, minY, gmin.z);
  // Reaches to the end of the last whole tile, so it can lie beyond the geometry in x and z.
  boundsMax_ = Vec3(gmin.x + tilesX * tileWorld, maxY, gmin.z + tilesZ * tileWorld);
  ++version_;
  // Layers can exist without giving a single polygon, for instance when erosion left nothing
  // walkable, so success is judged by the finished mesh.
  if (PolygonCount() == 0) {
    Release();
    error = "no walkable surface in the geometry";
    return false;
  }
  return true;
}

int NavMesh::TileCount() const {
  if (!navMesh_) return 0;
  int n = 0;
  // Through a const pointer, because Detour makes only the const getTile public.
  const dtNavMesh* nm = navMesh_;
  for (int i = 0; i < nm->getMaxTiles(); ++i) {
    const dtMeshTile* tile = nm->getTile(i);
    // getMaxTiles is the capacity, and a slot that holds no tile has no header.
    if (tile && tile->header) ++n;
  }
  return n;
}

int NavMesh::PolygonCount() const {
  if (!navMesh_) return 0;
  int n = 0;
  const dtNavMesh* nm = navMesh_;
  for (int i = 0; i < nm->getMaxTiles(); ++i) {
    const dtMeshTile* tile = nm->getTile(i);
    if (tile && tile->header) n += tile->header->polyCount;
  }
  return n;
}

// `add` may run twice, so it must do nothing beyond queueing the request. It is not called without
// a tile cache, which is why the callers' lambdas can use tileCache_ unchecked. Other failures,
// such as no free obstacle slot, are not retried and leave id at 0.
bool NavMesh::AddObstacleRetrying(const std::function<unsigned(ObstacleId*)>& add, ObstacleId& id) {
  id = 0;
  if (!tileCache_) return false;
  dtStatus status = add(&id);
  if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
    // The request queue is full: apply what is queued and try again.
    Update();
    status = add(&id);
  }
  if (dtStatusFailed(status)) {
    id = 0;
    return false;
  }
  dirty_ = true;
  return true;
}

NavMesh::ObstacleId NavMesh::AddCylinderObstacle(const Vec3& base, float radius, float height) {
  ObstacleId id = 0;
  float pos[3] = {base.x, base.y, base.z};
  AddObstacleRetrying(
      [&](ObstacleId* out) { return tileCache_->addObstacle(pos, radius, height, out); }, id);
  return id;
}

NavMesh::ObstacleId NavMesh::AddBoxObstacle(const Vec3& center, const Vec3& halfExtents,
                                            float yawDegrees) {
  ObstacleId id = 0;
  float c[3] = {center.x, center.y, center.z};
  float h[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  // Detour's box turn matches the engine's: +90 degrees takes local x to world -z.
  const float yaw = yawDegrees * math::kDeg2Rad;
  AddObstacleRetrying([&](ObstacleId* out) { return tileCache_->addBoxObstacle(c, h, yaw, out); },
                      id);
  return id;
}

// Ignores id 0, so the result of a failed add can be passed in. A full queue is handled as in
// AddObstacleRetrying.
void NavMesh::RemoveObstacle(ObstacleId id) {
  if (!tileCache_ || id == 0) return;
  dtStatus status = tileCache_->removeObstacle(id);
  if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
    Update();
    status = tileCache_->removeObstacle(id);
  }
  if (dtStatusSucceed(status)) dirty_ = true;
}

bool NavMesh::Update() {
  if (!tileCache_ || !dirty_) return false;
  dirty_ = false;
  // Each call rebuilds at most one tile; finish the whole change so agents see it at once.
  bool upToDate = false;
  // `update` reports upToDate once no request or tile is left waiting. The count is a backstop
  // against looping without end.
  for (int i = 0; i < 100000 && !upToDate; ++i)
    if (dtStatusFailed(tileCache_->update(0, navMesh_, &upToDate))) break;
  // Raised after a failure too, since some tiles may have been replaced before it.
  ++version_;
  return true;
}

// The minimums give small agents a usable search box: radius 0.3 and height 0.8 give 0.5, 1 and
// 0.5.
Vec3 NavMesh::AgentExtents() const {
  return Vec3(std::max(settings_.agentRadius, 0.5f), std::max(settings_.agentHeight, 1.0f),
              std::max(settings_.agentRadius, 0.5f));
}

bool NavMesh::FindNearest(const Vec3& point, const Vec3& halfExtents, PolyRef& ref,
                          Vec3& nearest) const {
  ref = 0;
  if (!query_) return false;
  float p[3] = {point.x, point.y, point.z}, e[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  float n[3];
  // Detour reports success with reference 0 when the box holds no polygon, so both are tested.
  // `nearest` is written only on success.
  if (dtStatusFailed(query_->findNearestPoly(p, e, filter_.get(), &ref, n)) || ref == 0)
    return false;
  nearest = Vec3(n[0], n[1], n[2]);
  return true;
}

bool NavMesh::SamplePosition(const Vec3& point, float maxDistance, Vec3& hit) const {
  PolyRef ref;
  Vec3 nearest;
  if (!FindNearest(point, Vec3(maxDistance), ref, nearest)) return false;
  // The search uses a box, whose corners lie further out than maxDistance: with a limit of 2, a
  // point 2 away in both x and z is found but is 2.83 away, and is refused.
  if (glm::length(nearest - point) > maxDistance) return false;
  hit = nearest;
  return true;
}

// Both ends are first moved onto the mesh, then findPath gives a chain of polygons and
// findStraightPath pulls it tight into corners. `path` is cleared up front, so a false return
// leaves it without corners.
bool NavMesh::CalculatePath(const Vec3& from, const Vec3& to, NavPath& path) const {
  path.corners.clear();
  path.length = 0;
  path.complete = false;
  PolyRef startRef, endRef;
  Vec3 start, end;
  if (!FindNearest(from, AgentExtents(), startRef, start) ||
      !FindNearest(to, AgentExtents(), endRef, end))
    return false;
  PolyRef polys[kMaxPathPolys];
  int count = 0;
  dtStatus status = query_->findPath(startRef, endRef, &start.x, &end.x, filter_.get(), polys,
                                     &count, kMaxPathPolys);
  if (dtStatusFailed(status) || count == 0) return false;
  path.complete = polys[count - 1] == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT);
  // When the chain stops short, the path ends at the point of its last polygon closest to the
  // wanted end.
  Vec3 goal = end;
  if (polys[count - 1] != endRef)
    query_->closestPointOnPoly(polys[count - 1], &end.x, &goal.x, nullptr);
  constexpr int kMaxCorners = 64;
  float straight[kMaxCorners * 3];
  int corners = 0;
  query_->findStraightPath(&start.x, &goal.x, polys, count, straight, nullptr, nullptr, &corners,
                           kMaxCorners);
  path.corners.reserve(corners);
  for (int i = 0; i < corners; ++i) {
    Vec3 c(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    // The corner is pushed afterwards, so back() is still the previous one. Corners (0,0,0),
    // (3,0,4) and (3,0,10) add up to 5 + 6 = 11.
    if (i > 0) path.length += glm::length(c - path.corners.back());
    path.corners.push_back(c);
  }
  return !path.corners.empty();
}

}  // namespace pt
