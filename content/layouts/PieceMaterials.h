#pragma once
// The materials of a template's pieces or parts: those of one shader and colour share one material, so the
// level's rim colour ("_RimColor", black until a level gives its own) is set once per colour.

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "content/models/ObjectModel.h"
#include "platform/render/Material.h"

namespace brittle {

class PieceMaterials {
public:
    std::shared_ptr<engine::Material> For(const PieceModel& piece) {
        const auto key =
            std::make_tuple(piece.material, piece.color.r, piece.color.g, piece.color.b, piece.color.a);
        auto it = mMaterials.find(key);
        if (it != mMaterials.end()) return it->second;
        auto material = std::make_shared<engine::Material>(piece.material);
        material->SetColor("_Color", piece.color);
        material->SetColor("_RimColor", engine::Color(0, 0, 0, 1));
        return mMaterials.emplace(key, std::move(material)).first->second;
    }

private:
    std::map<std::tuple<std::string, float, float, float, float>, std::shared_ptr<engine::Material>>
        mMaterials;
};

}  // namespace brittle
