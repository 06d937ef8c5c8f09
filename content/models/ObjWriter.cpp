/*
 * Formats the pieces as OBJ text in memory and streams that text to a file in one go, each piece
 * as its own group with its vertices moved by the piece's position.
 */
#include "content/models/ObjWriter.h"

#include <fstream>

#include "platform/core/Log.h"

namespace brittle {

std::string ObjText(const std::vector<PieceModel>& pieces) {
    std::string out;
    size_t base = 1;  // OBJ indices start at 1 and run on across groups
    for (size_t i = 0; i < pieces.size(); ++i) {
        const auto& p = pieces[i];
        out += fmt::format("g piece_{}\n", i);
        for (const auto& v : p.mesh.positions)
            out += fmt::format("v {} {} {}\n", p.position.x + v.x, p.position.y + v.y, p.position.z + v.z);
        for (const auto& n : p.mesh.normals) out += fmt::format("vn {} {} {}\n", n.x, n.y, n.z);
        for (size_t t = 0; t + 2 < p.mesh.indices.size(); t += 3) {
            size_t a = base + p.mesh.indices[t], b = base + p.mesh.indices[t + 1],
                   c = base + p.mesh.indices[t + 2];
            // One index serves both position and normal, so a mesh needs as many normals as
            // positions.
            out += fmt::format("f {}//{} {}//{} {}//{}\n", a, a, b, b, c, c);
        }
        // After a first piece of 8 vertices, base goes from 1 to 9.
        base += p.mesh.positions.size();
    }
    return out;
}

bool WriteObj(const std::vector<PieceModel>& pieces, const std::string& path) {
    std::ofstream file(path, std::ios::binary);
    if (file) file << ObjText(pieces);
    if (!file) {
        engine::Log::Warning("could not write the model file {}", path);
        return false;
    }
    return true;
}

}  // namespace brittle
