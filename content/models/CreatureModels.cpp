/*
 * Builds animals out of boxes and spheres from a table of measurements and colours, keyed by model
 * id. buildCreature looks up the style, lets creatureParts turn it into meshes and pivots the
 * first time an id is used, and keeps the result, so later animals of that id share their meshes.
 * Each call still makes its own object tree, with one joint per moving part and a blob shadow.
 * isCreatureModel asks the same table, so an id it accepts is one buildCreature can build.
 */
#include "content/models/CreatureModels.h"

#include <map>

#include "content/models/ModelParts.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshBuilder.h"

namespace content {
namespace {

// The measurements of one animal, with x across, y up and z towards the head. Table entries set
// only what differs from these defaults, so changing a default changes each animal that leaves it
// alone: a new legThickness would alter hare, cheetah and sheep.
struct CreatureStyle {
    float bodyLength = 1.6f, bodyHeight = 0.6f, bodyWidth = 0.5f;
    // legLength also sets how high the body stands, since the body starts where the legs end.
    float legLength = 0.8f, legThickness = 0.14f;
    float headSize = 0.35f;
    float neckRise = 0.3f;   // head above the body's front
    float earLength = 0.2f;  // long ears for hares
    float tailLength = 0.4f;
    // The vertical radius of an extra sphere over the shoulders; 0 leaves the sphere out.
    float hump = 0.0f;     // shoulder hump (bison)
    bool upright = false;  // kangaroo: big hind legs, small arms
    glm::vec3 fur{0.6f, 0.45f, 0.3f};
    glm::vec3 belly{0.85f, 0.78f, 0.65f};
    // Colours the legs, the muzzle, the spots and, unless the animal is upright, the tail.
    glm::vec3 dark{0.2f, 0.15f, 0.1f};
    bool spots = false;
};

const std::map<std::string, CreatureStyle>& styles() {
    // Filled once, on the first call, and constant from then on, so iterators and references into
    // it stay valid.
    static const std::map<std::string, CreatureStyle> all = [] {
        std::map<std::string, CreatureStyle> m;
        CreatureStyle hare;
        hare.bodyLength = 0.9f, hare.bodyHeight = 0.5f, hare.bodyWidth = 0.4f, hare.legLength = 0.35f;
        hare.headSize = 0.28f, hare.earLength = 0.45f, hare.tailLength = 0.12f;
        hare.fur = rgb255(170, 140, 105), hare.belly = rgb255(235, 225, 210);
        // The key is the complete model id. The part before the dot has no meaning to the lookup,
        // which treats racers and traffic animals alike.
        m["animal.hare"] = hare;
        CreatureStyle bison;
        bison.bodyLength = 2.3f, bison.bodyHeight = 1.2f, bison.bodyWidth = 1.1f, bison.legLength = 0.7f;
        bison.legThickness = 0.26f, bison.headSize = 0.55f, bison.neckRise = 0.0f, bison.hump = 0.45f;
        bison.earLength = 0.1f, bison.fur = rgb255(95, 62, 38), bison.belly = rgb255(70, 45, 28);
        m["animal.bison"] = bison;
        CreatureStyle cheetah;
        cheetah.bodyLength = 1.7f, cheetah.bodyHeight = 0.5f, cheetah.bodyWidth = 0.45f,
        cheetah.legLength = 0.8f;
        cheetah.tailLength = 0.9f, cheetah.fur = rgb255(225, 170, 70), cheetah.belly = rgb255(245, 230, 195);
        cheetah.spots = true;
        m["animal.cheetah"] = cheetah;
        CreatureStyle kangaroo;
        kangaroo.bodyLength = 1.1f, kangaroo.bodyHeight = 0.8f, kangaroo.bodyWidth = 0.6f;
        kangaroo.legLength = 0.7f, kangaroo.legThickness = 0.22f, kangaroo.headSize = 0.32f;
        kangaroo.neckRise = 0.7f, kangaroo.earLength = 0.25f, kangaroo.tailLength = 1.1f,
        kangaroo.upright = true;
        kangaroo.fur = rgb255(185, 110, 65), kangaroo.belly = rgb255(225, 190, 150);
        m["animal.kangaroo"] = kangaroo;
        CreatureStyle greyhound;
        greyhound.bodyLength = 1.3f, greyhound.bodyHeight = 0.42f, greyhound.bodyWidth = 0.32f;
        greyhound.legLength = 0.75f, greyhound.legThickness = 0.1f, greyhound.headSize = 0.26f;
        greyhound.tailLength = 0.6f, greyhound.fur = rgb255(140, 145, 155),
        greyhound.belly = rgb255(210, 210, 215);
        m["animal.greyhound"] = greyhound;
        CreatureStyle horse;
        horse.bodyLength = 2.2f, horse.bodyHeight = 0.9f, horse.bodyWidth = 0.7f, horse.legLength = 1.2f;
        horse.legThickness = 0.18f, horse.headSize = 0.42f, horse.neckRise = 0.8f, horse.tailLength = 0.8f;
        horse.fur = rgb255(120, 70, 40), horse.belly = rgb255(110, 65, 38), horse.dark = rgb255(30, 20, 15);
        m["animal.horse"] = horse;

        // The herd on the road: farm animals no racer is.
        CreatureStyle sheep;
        sheep.bodyLength = 1.2f, sheep.bodyHeight = 0.8f, sheep.bodyWidth = 0.8f, sheep.legLength = 0.45f;
        sheep.headSize = 0.32f, sheep.neckRise = 0.15f, sheep.earLength = 0.12f, sheep.tailLength = 0.15f;
        sheep.fur = rgb255(240, 238, 228), sheep.belly = rgb255(225, 222, 210),
        sheep.dark = rgb255(40, 38, 36);
        m["traffic.sheep"] = sheep;
        CreatureStyle pig;
        pig.bodyLength = 1.5f, pig.bodyHeight = 0.75f, pig.bodyWidth = 0.75f, pig.legLength = 0.35f;
        pig.legThickness = 0.16f, pig.headSize = 0.4f, pig.neckRise = 0.0f, pig.earLength = 0.14f;
        pig.tailLength = 0.2f, pig.fur = rgb255(240, 160, 170), pig.belly = rgb255(250, 185, 190),
        pig.dark = rgb255(200, 120, 130);
        m["traffic.pig"] = pig;
        CreatureStyle cow;
        cow.bodyLength = 2.3f, cow.bodyHeight = 1.0f, cow.bodyWidth = 0.95f, cow.legLength = 0.8f;
        cow.legThickness = 0.2f, cow.headSize = 0.5f, cow.neckRise = 0.2f, cow.earLength = 0.12f;
        cow.tailLength = 0.7f, cow.fur = rgb255(245, 245, 240), cow.belly = rgb255(235, 200, 200),
        cow.dark = rgb255(25, 25, 25), cow.spots = true;
        m["traffic.cow"] = cow;
        CreatureStyle camel;
        camel.bodyLength = 2.4f, camel.bodyHeight = 0.9f, camel.bodyWidth = 0.8f, camel.legLength = 1.3f;
        camel.legThickness = 0.17f, camel.headSize = 0.42f, camel.neckRise = 1.0f, camel.hump = 0.55f;
        camel.earLength = 0.1f, camel.tailLength = 0.5f, camel.fur = rgb255(205, 160, 100),
        camel.belly = rgb255(220, 185, 130), camel.dark = rgb255(120, 85, 50);
        m["traffic.camel"] = camel;
        return m;
    }();
    return all;
}

// The parts of an animal, each drawn around its own pivot so the clips can swing it: legs hang
// from the hip or shoulder, the head and neck turn about the neck's base, the tail about its root.
struct CreatureParts {
    std::shared_ptr<engine::Mesh> body, head, tail, frontLeg, hindLeg;
    glm::vec3 headPivot, tailPivot;
    glm::vec3 frontPivot, hindPivot;  // the right-hand ones; the left mirror them in x
};

CreatureParts creatureParts(const CreatureStyle& s) {
    CreatureParts parts;
    // The body's centre, placed so that its underside is level with the leg tops. For the horse
    // that is 1.2 + 0.45 = 1.65, with the underside at 1.2.
    const float bodyY = s.legLength + s.bodyHeight * 0.5f;
    const float halfL = s.bodyLength * 0.5f;
    const float hind = s.upright ? s.legThickness * 1.6f : s.legThickness;

    // Legs: posts below their pivots; an upright animal has heavy hind legs and small front paws.
    parts.hindPivot = {s.bodyWidth * 0.3f, s.legLength, -halfL * 0.7f};
    engine::MeshBuilder hindLeg("creature.hindLeg");
    hindLeg.color(lit(s.dark));
    hindLeg.box({0, -s.legLength * 0.5f, 0}, {hind, s.legLength, hind * (s.upright ? 2.2f : 1.0f)});
    parts.hindLeg = hindLeg.build();
    engine::MeshBuilder frontLeg("creature.frontLeg");
    frontLeg.color(lit(s.dark));
    if (s.upright) {
        // The paws hang from the chest and do not reach the ground. For the kangaroo the body's
        // centre is at 1.1, the pivot at 1.34, and a paw 0.48 long ends at 0.86.
        parts.frontPivot = {s.bodyWidth * 0.3f, bodyY + s.bodyHeight * 0.3f, halfL * 0.8f};
        frontLeg.box({0, -s.bodyHeight * 0.3f, 0},
                     {s.legThickness * 0.6f, s.bodyHeight * 0.6f, s.legThickness * 0.6f});
    } else {
        parts.frontPivot = {s.bodyWidth * 0.3f, s.legLength, halfL * 0.7f};
        frontLeg.box({0, -s.legLength * 0.5f, 0}, {s.legThickness, s.legLength, s.legThickness});
    }
    parts.frontLeg = frontLeg.build();

    engine::MeshBuilder b("creature.body");
    b.color(lit(s.fur));
    b.sphere({0, bodyY, 0}, {s.bodyWidth * 0.5f, s.bodyHeight * 0.5f, halfL}, 5, 8);
    if (s.hump > 0.0f)
        b.sphere({0, bodyY + s.bodyHeight * 0.35f, halfL * 0.4f}, {s.bodyWidth * 0.45f, s.hump, halfL * 0.5f},
                 4, 8);
    b.color(lit(s.belly));
    // The box's lower edges lie just outside the body's ellipsoid (0.6² + 0.84² is about 1.07),
    // which lets the belly colour show. A narrower or higher box would vanish inside the body.
    b.box({0, bodyY - s.bodyHeight * 0.32f, 0},
          {s.bodyWidth * 0.6f, s.bodyHeight * 0.2f, s.bodyLength * 0.6f});
    if (s.spots) {
        b.color(lit(s.dark));
        for (int i = 0; i < 6; ++i) {
            // Six spots run from -0.6 to +0.6 of the half length in steps of 0.24, on alternating
            // sides. Numbers 0 and 3 sit higher, which puts one high spot on each side.
            const float z = -halfL * 0.6f + static_cast<float>(i) * halfL * 0.24f;
            const float x = (i % 2 ? 1.0f : -1.0f) * s.bodyWidth * 0.42f;
            b.box({x, bodyY + s.bodyHeight * (i % 3 == 0 ? 0.2f : 0.05f), z}, {0.06f, 0.1f, 0.1f});
        }
    }
    parts.body = b.build();

    // Neck and head at the front, ears on top.
    parts.headPivot = {0, bodyY, halfL * 0.8f};
    const glm::vec3 p = parts.headPivot;
    // Worked out in body space, then made relative to the pivot, because the head mesh is drawn
    // around the pivot. For the horse the head comes out 0.98 above it and about 0.35 in front.
    const glm::vec3 head =
        glm::vec3{0, bodyY + s.neckRise + s.bodyHeight * 0.2f, halfL + s.headSize * 0.3f} - p;
    engine::MeshBuilder h("creature.head");
    h.color(lit(s.fur));
    // Bison and pig have a neckRise of 0 and get no neck; their head sits directly at the front of
    // the body. Otherwise the neck's height is the same sum as the head's y, so it reaches the
    // head's centre.
    if (s.neckRise > 0.05f)
        h.taperedBox({0, 0, 0}, s.neckRise + s.bodyHeight * 0.2f, {s.headSize * 0.9f, s.headSize},
                     {s.headSize * 0.7f, s.headSize * 0.7f}, s.headSize * 0.3f);
    h.sphere(head, {s.headSize * 0.5f, s.headSize * 0.5f, s.headSize * 0.7f}, 4, 7);
    h.color(lit(s.dark));
    h.box(head + glm::vec3(0, -s.headSize * 0.05f, s.headSize * 0.65f),
          {s.headSize * 0.4f, s.headSize * 0.3f, 0.1f});
    for (float x : {-s.headSize * 0.25f, s.headSize * 0.25f}) {
        // Set again for each side, because the eye drawn at the end of the previous pass leaves
        // its own colour in the builder.
        h.color(lit(s.fur));
        h.taperedBox(head + glm::vec3(x, s.headSize * 0.3f, -s.headSize * 0.1f), s.earLength, {0.1f, 0.08f},
                     {0.06f, 0.04f}, -s.earLength * 0.2f);
        h.color(glow({0.05f, 0.05f, 0.05f}));
        h.box(head + glm::vec3(x * 1.2f, s.headSize * 0.12f, s.headSize * 0.45f), {0.05f, 0.05f, 0.05f});
    }
    parts.head = h.build();

    // An upright animal's tail starts at the underside of the body, the others' at mid-height.
    parts.tailPivot = {0, bodyY - (s.upright ? s.bodyHeight * 0.5f : 0.0f), -halfL};
    engine::MeshBuilder t("creature.tail");
    t.color(lit(s.upright ? s.fur : s.dark));
    // The length goes into the depth of the far face, not into the height. The shift back by half
    // of it makes that face run from the root to tailLength behind it.
    t.taperedBox({0, 0, 0}, s.upright ? 0.25f : 0.12f, {0.12f, 0.12f}, {0.06f, s.tailLength},
                 -s.tailLength * 0.5f);
    parts.tail = t.build();
    return parts;
}

}  // namespace

bool isCreatureModel(const std::string& id) {
    return styles().count(id) != 0;
}

engine::GameObject* buildCreature(engine::Scene& scene, const std::string& id, const std::string& name) {
    auto it = styles().find(id);
    // An unknown id returns before anything is created, so the scene is left as it was.
    if (it == styles().end()) return nullptr;
    // Lives until the program ends and keeps the meshes alive with it. Adding to a std::map moves
    // no entries, so `parts` stays valid. There is no lock, so calls must not overlap on several
    // threads.
    static std::map<std::string, CreatureParts> cache;
    auto found = cache.find(id);
    if (found == cache.end()) found = cache.emplace(id, creatureParts(it->second)).first;
    const CreatureParts& parts = found->second;
    engine::GameObject& root = scene.createObject(name);
    engine::GameObject& model = scene.createObject("Model", &root.transform());
    engine::GameObject& rig = scene.createObject("Rig", &model.transform());
    addMeshObject(scene, &rig.transform(), "Body", parts.body);
    auto pivot = [&](const char* partName, const glm::vec3& at, const std::shared_ptr<engine::Mesh>& mesh) {
        // Each moving part is a joint at its pivot with the mesh as a child, so turning the joint
        // swings the part about hip, shoulder, neck or tail root.
        engine::GameObject& joint = scene.createObject(partName, &rig.transform());
        joint.transform().setLocalPosition(at);
        addMeshObject(scene, &joint.transform(), "Mesh", mesh);
    };
    pivot("Head", parts.headPivot, parts.head);
    pivot("Tail", parts.tailPivot, parts.tail);
    // Only the pivot changes sides. The leg boxes are centred on x 0, so the same mesh serves left
    // and right.
    const glm::vec3 mirror{-1.0f, 1.0f, 1.0f};
    pivot("LegFR", parts.frontPivot, parts.frontLeg);
    pivot("LegFL", parts.frontPivot * mirror, parts.frontLeg);
    pivot("LegBR", parts.hindPivot, parts.hindLeg);
    pivot("LegBL", parts.hindPivot * mirror, parts.hindLeg);
    // Hangs from the root rather than the rig, so moving the rig or its joints does not carry the
    // shadow along.
    engine::GameObject& shadow = scene.createObject("Shadow", &root.transform());
    shadow.setTag("Shadow");
    // The size follows the body, twice its width and 1.3 times its length: 1.9 by 2.99 for the
    // cow.
    shadow.addComponent<engine::BlobShadow>(
        glm::vec2(it->second.bodyWidth * 2.0f, it->second.bodyLength * 1.3f), 0.55f);
    return &root;
}

}  // namespace content
