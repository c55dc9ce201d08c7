// Box geometry for navigation tests.
#include "platform/nav/NavTestSupport.h"

namespace bb::test {

// Only the size can be set from scene text. The broken flag is not registered, so tests set it in
// code.
BB_REFLECT(NavTestBox) {
    r.Field("size", &NavTestBox::size);
}

void NavTestBox::AppendStaticTriangles(std::vector<Vec3>& vertices,
                                       std::vector<uint32_t>& indices) const {
    // Only position and size are used, so the box stays aligned to the axes whatever the object's
    // rotation.
    const Vec3 c = GetTransform().Position();
    const Vec3 h = size * 0.5f;
    // The lists may already hold other geometry, so the indices have to start from the present
    // vertex count.
    const auto base = static_cast<uint32_t>(vertices.size());
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the sides: 1 for x, 2 for y, 4 for z. Corner 6 is -x, +y, +z.
        vertices.push_back(c + Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
    }
    // Outward faces; the top and bottom wind opposite ways, as a closed solid does.
    const uint32_t faces[12][3] = {{2, 6, 7}, {2, 7, 3}, {0, 1, 5}, {0, 5, 4},
                                   {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6},
                                   {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
    for (auto& f : faces) {
        for (uint32_t v : f)
            indices.push_back(base + v);
    }
    if (broken)
        indices.back() = base + 100;
}

GameObject* NavTest::Box(const Vec3& min, const Vec3& max, const std::string& name) {
    GameObject* go = engine->CreateObject(name);
    go->GetTransform().SetPosition((min + max) * 0.5f);
    // Each min must be below its max, or the size turns negative. The wall from (-0.5, 0, -4) to
    // (0.5, 2, 4) gets centre (0, 1, 0) and size (1, 2, 8).
    go->AddComponent<NavTestBox>()->size = max - min;
    return go;
}

NavMeshAgent* NavTest::Agent(const Vec3& at, const std::string& name) {
    GameObject* go = engine->CreateObject(name);
    go->GetTransform().SetPosition(at);
    return go->AddComponent<NavMeshAgent>();
}

}  // namespace bb::test
