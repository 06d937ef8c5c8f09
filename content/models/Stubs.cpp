/*
 * Hands out default-constructed models, ignoring any name passed in. Each function owns one static
 * object, created on its first call, so repeated calls return a reference to the same model.
 */
#include "content/models/ObjectRecipes.h"
namespace brittle {
const PropModel& GetHammerModel(std::string_view) { static PropModel m; return m; }
}
namespace brittle {
const PropModel& GetTreasureModel(std::string_view) { static PropModel m; return m; }
const PropModel& GetGemModel(std::string_view) { static PropModel m; return m; }
const ObjectModel& GetGemPartsModel(std::string_view) { static ObjectModel m; return m; }
const PropModel& GetBombModel() { static PropModel m; return m; }
const PropModel& GetGroundModel() { static PropModel m; return m; }
const PropModel& GetHitShardModel() { static PropModel m; return m; }
}
