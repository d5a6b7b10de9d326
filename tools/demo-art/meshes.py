"""The demo game's meshes as text .X files: boxes, cylinders and spheres with normals and
texture coordinates, in the units of the play field."""
import math


class Mesh:
    def __init__(self):
        self.positions, self.normals, self.uvs, self.faces = [], [], [], []

    def vertex(self, p, n, uv):
        self.positions.append(p)
        self.normals.append(n)
        self.uvs.append(uv)
        return len(self.positions) - 1

    def quad(self, corners, normal, uvs):
        a, b, c, d = (self.vertex(p, normal, uv) for p, uv in zip(corners, uvs))
        self.faces += [(a, b, c), (a, c, d)]

    def add(self, other):
        base = len(self.positions)
        self.positions += other.positions
        self.normals += other.normals
        self.uvs += other.uvs
        self.faces += [tuple(i + base for i in f) for f in other.faces]
        return self


def box(x0, x1, y0, y1, z0, z1, tile=0.0):
    """An axis-aligned box; with tile > 0 its faces repeat the texture every tile units,
    else each face shows it once."""
    m = Mesh()

    def uv(u0, u1, v0, v1, du, dv):
        if tile <= 0:
            return [(0, 0), (1, 0), (1, 1), (0, 1)]
        return [(u0 / tile, v0 / tile), (u1 / tile, v0 / tile), (u1 / tile, v1 / tile), (u0 / tile, v1 / tile)]

    m.quad([(x0, y1, z0), (x1, y1, z0), (x1, y1, z1), (x0, y1, z1)], (0, 1, 0), uv(x0, x1, z0, z1, 0, 0))
    m.quad([(x0, y0, z1), (x1, y0, z1), (x1, y0, z0), (x0, y0, z0)], (0, -1, 0), uv(x0, x1, z0, z1, 0, 0))
    m.quad([(x0, y1, z1), (x1, y1, z1), (x1, y0, z1), (x0, y0, z1)], (0, 0, 1), uv(x0, x1, -y1, -y0, 0, 0))
    m.quad([(x1, y1, z0), (x0, y1, z0), (x0, y0, z0), (x1, y0, z0)], (0, 0, -1), uv(-x1, -x0, -y1, -y0, 0, 0))
    m.quad([(x0, y1, z0), (x0, y1, z1), (x0, y0, z1), (x0, y0, z0)], (-1, 0, 0), uv(z0, z1, -y1, -y0, 0, 0))
    m.quad([(x1, y1, z1), (x1, y1, z0), (x1, y0, z0), (x1, y0, z1)], (1, 0, 0), uv(-z1, -z0, -y1, -y0, 0, 0))
    return m


def bevelled_box(hx, hy, hz, bevel):
    """A box centred on the origin whose top edges are cut by a bevel: a brick that catches
    the light on its rims."""
    m = box(-hx, hx, -hy, hy - bevel, -hz, hz)
    ix, iz, top = hx - bevel, hz - bevel, hy
    m.quad([(-ix, top, -iz), (ix, top, -iz), (ix, top, iz), (-ix, top, iz)], (0, 1, 0),
           [(0.1, 0.1), (0.9, 0.1), (0.9, 0.9), (0.1, 0.9)])
    s = math.sqrt(0.5)
    low = hy - bevel
    m.quad([(-ix, top, iz), (ix, top, iz), (hx, low, hz), (-hx, low, hz)], (0, s, s),
           [(0.1, 0.9), (0.9, 0.9), (1, 1), (0, 1)])
    m.quad([(ix, top, -iz), (-ix, top, -iz), (-hx, low, -hz), (hx, low, -hz)], (0, s, -s),
           [(0.9, 0.1), (0.1, 0.1), (0, 0), (1, 0)])
    m.quad([(-ix, top, -iz), (-ix, top, iz), (-hx, low, hz), (-hx, low, -hz)], (-s, s, 0),
           [(0.1, 0.1), (0.1, 0.9), (0, 1), (0, 0)])
    m.quad([(ix, top, iz), (ix, top, -iz), (hx, low, -hz), (hx, low, hz)], (s, s, 0),
           [(0.9, 0.9), (0.9, 0.1), (1, 0), (1, 1)])
    return m


def cylinder(cx, cz, radius, y0, y1, sides=16):
    """A cylinder standing on the ground plane's axis y, with its two caps."""
    m = Mesh()
    for i in range(sides):
        a0, a1 = 2 * math.pi * i / sides, 2 * math.pi * (i + 1) / sides
        p0 = (cx + radius * math.cos(a0), cz + radius * math.sin(a0))
        p1 = (cx + radius * math.cos(a1), cz + radius * math.sin(a1))
        n0 = (math.cos(a0), 0, math.sin(a0))
        n1 = (math.cos(a1), 0, math.sin(a1))
        u0, u1 = i / sides, (i + 1) / sides
        a = m.vertex((p0[0], y1, p0[1]), n0, (u0, 0))
        b = m.vertex((p1[0], y1, p1[1]), n1, (u1, 0))
        c = m.vertex((p1[0], y0, p1[1]), n1, (u1, 1))
        d = m.vertex((p0[0], y0, p0[1]), n0, (u0, 1))
        m.faces += [(a, b, c), (a, c, d)]
        for y, n in ((y1, (0, 1, 0)), (y0, (0, -1, 0))):
            centre = m.vertex((cx, y, cz), n, (0.5, 0.5))
            e = m.vertex((p0[0], y, p0[1]), n, (0.5 + 0.5 * math.cos(a0), 0.5 + 0.5 * math.sin(a0)))
            f = m.vertex((p1[0], y, p1[1]), n, (0.5 + 0.5 * math.cos(a1), 0.5 + 0.5 * math.sin(a1)))
            m.faces.append((centre, e, f))
    return m


def sphere(radius, rings=12, segments=20):
    m = Mesh()
    for r in range(rings + 1):
        theta = math.pi * r / rings
        for s in range(segments + 1):
            phi = 2 * math.pi * s / segments
            n = (math.sin(theta) * math.cos(phi), math.cos(theta), math.sin(theta) * math.sin(phi))
            m.vertex(tuple(radius * c for c in n), n, (s / segments, r / rings))
    for r in range(rings):
        for s in range(segments):
            a = r * (segments + 1) + s
            b = a + segments + 1
            m.faces += [(a, b, b + 1), (a, b + 1, a + 1)]
    return m


def facing_quad(half):
    """A square in the x-y plane facing +z, for the sprites that turn towards the camera."""
    m = Mesh()
    m.quad([(-half, half, 0), (half, half, 0), (half, -half, 0), (-half, -half, 0)], (0, 0, 1),
           [(0, 0), (1, 0), (1, 1), (0, 1)])
    return m


def ground(x0, x1, z0, z1, tile):
    m = Mesh()
    m.quad([(x0, 0, z0), (x1, 0, z0), (x1, 0, z1), (x0, 0, z1)], (0, 1, 0),
           [(x0 / tile, z0 / tile), (x1 / tile, z0 / tile), (x1 / tile, z1 / tile), (x0 / tile, z1 / tile)])
    return m


def number(value):
    text = "%.4f" % value
    return "0.0000" if text == "-0.0000" else text


def x_text(name, mesh):
    lines = ["xof 0302txt 0032", "Mesh %s {" % name, "%d;" % len(mesh.positions)]
    lines += ["%s;%s;%s;%s" % (*map(number, p), "," if i + 1 < len(mesh.positions) else ";")
              for i, p in enumerate(mesh.positions)]
    faces = ["3;%d,%d,%d;" % f for f in mesh.faces]
    lines += ["%d;" % len(faces), ",\n".join(faces) + ";"]
    lines += ["MeshNormals {", "%d;" % len(mesh.normals)]
    lines += ["%s;%s;%s;%s" % (*map(number, n), "," if i + 1 < len(mesh.normals) else ";")
              for i, n in enumerate(mesh.normals)]
    lines += ["%d;" % len(faces), ",\n".join(faces) + ";", "}"]
    lines += ["MeshTextureCoords {", "%d;" % len(mesh.uvs)]
    lines += ["%s;%s;%s" % (*map(number, uv), "," if i + 1 < len(mesh.uvs) else ";")
              for i, uv in enumerate(mesh.uvs)]
    lines += ["}", "}", ""]
    return "\n".join(lines)


def board_end(side):
    """One end of the paddle: a block from the bar outwards, closed by a round cap."""
    reach = 8.0 * side
    block = box(min(0, reach), max(0, reach), -2.8, 2.8, -3.2, 3.2)
    return block.add(cylinder(reach, 0, 3.2, -2.8, 2.8))


# The balls' field is x 0..160, but the paddle's centre reaches x 3..157 and its bar is 20
# wide: the side walls stand at x -7 and 167, where the bar stops, and the floor runs to them.
FIELD_REACH = 7


def mirrored_x(mesh):
    """The mesh mirrored in x, its faces wound the same way round as before."""
    m = scaled(mesh, -1, 1, 1)
    m.faces = [(a, c, b) for a, b, c in m.faces]
    return m


# The left side wall, 10 thick with its inner face at local x 5 (the level stands it at x -12).
# The paddle's ends reach 21.2 beyond its centre (25.2 on the widest paddle), so at its limits
# they run into the walls: there each wall is cut by a slot, as deep as the widest paddle's
# reach and more, in a block that stands out behind the wall, so that the end is seen lying in
# the slot. The paddle's line (z 163, its ends 3.2 to either side, pushed back by up to 2) runs
# through the slot's middle; the slot's floor lies at the field floor's height.
SLOT_Z = (157, 171)
SLOT_BACK = -12
HOUSING_Z = (153, 175)
HOUSING_BACK = -15


def side_wall():
    z0, z1 = SLOT_Z
    h0, h1 = HOUSING_Z
    m = box(-5, 5, 0, 9, 0, z0, tile=10)
    m.add(box(-5, 5, 0, 9, z1, 180, tile=10))
    m.add(box(HOUSING_BACK, SLOT_BACK, 0, 9, h0, h1, tile=10))
    m.add(box(SLOT_BACK, -5, 0, 9, h0, z0, tile=10))
    m.add(box(SLOT_BACK, -5, 0, 9, z1, h1, tile=10))
    floor = ground(SLOT_BACK, 5, z0, z1, 10)
    floor.positions = [(x, 0.02, z) for x, _, z in floor.positions]
    return m.add(floor)


def along_z(mesh):
    """The mesh turned so that its y axis points along -z: the way the paddle's rockets fly."""
    m = Mesh()
    m.positions = [(x, z, -y) for x, y, z in mesh.positions]
    m.normals = [(x, z, -y) for x, y, z in mesh.normals]
    m.uvs = list(mesh.uvs)
    m.faces = list(mesh.faces)
    return m


def rocket(radius, length):
    """A rocket standing on its tail: a body, a narrower nose above it and four fins."""
    body = cylinder(0, 0, radius, -length / 2, length / 4)
    nose = cylinder(0, 0, radius * 0.55, length / 4, length / 2, sides=8)
    fins = box(-radius * 2, radius * 2, -length / 2, -length / 4, -radius * 0.2, radius * 0.2)
    fins = fins.add(box(-radius * 0.2, radius * 0.2, -length / 2, -length / 4, -radius * 2, radius * 2))
    return body.add(nose).add(fins)


def weapon_base():
    """The block a mounted gun or cannon stands on."""
    return box(-3, 3, -1.5, 1.5, -3, 3)


def gun_barrels():
    """Three barrels round the z axis, so that their spin shows."""
    m = Mesh()
    for i in range(3):
        a = 2 * math.pi * i / 3
        m = m.add(along_z(cylinder(1.0 * math.cos(a), 1.0 * math.sin(a), 0.5, -1, 9, sides=8)))
    return m
def torus(radius, tube, rings=24, sides=8):
    """A ring about the z axis, facing the player: the teleport gates' turning ring."""
    m = Mesh()
    for r in range(rings + 1):
        a = 2 * math.pi * r / rings
        for s in range(sides + 1):
            b = 2 * math.pi * s / sides
            n = (math.cos(a) * math.cos(b), math.sin(a) * math.cos(b), math.sin(b))
            p = ((radius + tube * math.cos(b)) * math.cos(a), (radius + tube * math.cos(b)) * math.sin(a),
                 tube * math.sin(b))
            m.vertex(p, n, (r / rings * 4, s / sides))
    for r in range(rings):
        for s in range(sides):
            a = r * (sides + 1) + s
            b = a + sides + 1
            m.faces += [(a, b + 1, b), (a, a + 1, b + 1)]
    return m


def gate_frame():
    """The gate's stone: a square frame standing on the ground around the ring's opening."""
    return (box(-5, 5, -5, -3.6, -1, 1).add(box(-5, 5, 3.6, 5, -1, 1))
            .add(box(-5, -3.6, -3.6, 3.6, -1, 1)).add(box(3.6, 5, -3.6, 3.6, -1, 1)))


def plasma_gun(barrel):
    """A squat turret on a plinth whose barrel points along x by the sign given."""
    gun = box(-4, 4, -3, -1.6, -4, 4).add(cylinder(0, 0, 2.6, -1.6, 1.6, 12))
    reach = 7 * barrel
    return gun.add(box(min(0, reach), max(0, reach), -0.6, 0.6, -0.6, 0.6))


def lever_switch():
    """A plinth with a lever leaning towards +x; the thrown lever mirrors it."""
    return box(-3, 3, -3, -1, -2, 2).add(box(0.2, 1.4, -1, 2.6, -0.5, 0.5)).add(box(0.4, 2.6, 2.2, 3, -0.7, 0.7))


def scaled(mesh, sx, sy, sz):
    """The mesh stretched along its axes; the normals follow the stretch."""
    m = Mesh()
    m.positions = [(x * sx, y * sy, z * sz) for x, y, z in mesh.positions]
    for nx, ny, nz in mesh.normals:
        n = (nx / sx, ny / sy, nz / sz)
        length = math.sqrt(sum(c * c for c in n)) or 1.0
        m.normals.append(tuple(c / length for c in n))
    m.uvs = list(mesh.uvs)
    m.faces = list(mesh.faces)
    return m


def upright_quad(half_width, half_height):
    """A strip in the x-y plane facing +z, centred on the origin: the bolts, which their
    behaviours stretch and turn to the camera."""
    m = Mesh()
    m.quad([(-half_width, half_height, 0), (half_width, half_height, 0), (half_width, -half_height, 0),
            (-half_width, -half_height, 0)], (0, 0, 1), [(0, 0), (1, 0), (1, 1), (0, 1)])
    return m


def ufo():
    """A flying saucer that flies along x: a wide flat disc and a dome on top."""
    disc = scaled(sphere(1.0, 8, 20), 7.0, 1.6, 7.0)
    dome = scaled(sphere(1.0, 8, 16), 3.0, 2.4, 3.0)
    dome.positions = [(x, y + 1.2, z) for x, y, z in dome.positions]
    return disc.add(dome)


MESHES = {
    "desert": lambda: ground(-600, 760, -900, 340, 80),
    "floor": lambda: ground(-FIELD_REACH, 160 + FIELD_REACH, 0, 180, 20),
    "wall_left": side_wall,
    "wall_right": lambda: mirrored_x(side_wall()),
    "wall_back": lambda: box(-10 - FIELD_REACH, 170 + FIELD_REACH, 0, 9, -5, 5, tile=10),
    "pillar": lambda: cylinder(0, 0, 6, 0, 14).add(box(-7, 7, 14, 16, -7, 7)),
    "brick": lambda: bevelled_box(8, 3, 4, 0.8),
    "ball": lambda: sphere(3.0),
    # The HUD frames' prize icons, drawn in a half-size screen overlay (26 units there are 52
    # pixels across on the frame's plate) that culls clockwise faces and shows what has the
    # greater z in front. Mirrored in x, the sphere faces the viewer with its outside and
    # shows its glyph the right way round.
    "prize_icon": lambda: scaled(sphere(13.0, 16, 24), -1, 1, 1),
    "board": lambda: box(-10, 10, -2.4, 2.4, -2.8, 2.8),
    "board_end_left": lambda: board_end(-1),
    "board_end_right": lambda: board_end(1),
    "board_gem": lambda: sphere(1.1, 8, 12),
    "board_magnet": lambda: box(-25, 25, -0.8, 0.8, -0.6, 0.6),
    "splinter": lambda: box(-1.2, 1.2, -0.6, 0.6, -0.9, 0.9),
    "blast": lambda: sphere(1.0, 10, 16),
    "facing_quad": lambda: facing_quad(4.0),
    "flare_quad": lambda: facing_quad(7.0),
    "bullet": lambda: sphere(1.0, 6, 8),
    "shell": lambda: sphere(2.0, 8, 12),
    "rocket": lambda: along_z(rocket(1.0, 8.0)),
    "big_rocket": lambda: rocket(1.8, 16.0),
    "weapon_base": weapon_base,
    "gun_barrels": gun_barrels,
    "case_shot_barrel": lambda: along_z(cylinder(0, 0, 1.8, -1, 5, sides=12)),
    "cannon_barrel": lambda: along_z(cylinder(0, 0, 1.4, -1, 10, sides=12)),
    "door": lambda: box(-4, 4, -3, 3, -0.8, 0.8),
    "gate": gate_frame,
    "gate_ring": lambda: torus(3.4, 0.45),
    "plasma_gun": lambda: plasma_gun(-1),
    "aiming_gun": lambda: plasma_gun(1),
    "switch": lever_switch,
    "ufo": ufo,
    "meteor": lambda: scaled(sphere(1.0, 6, 8), 5.5, 10.0, 5.5),
    # The short bolt spans its 20 units from end to end; the big one, drawn 1.5 wide and 8
    # tall, reaches from the ground to 160 above its strike point at height 80.
    "bolt_quad": lambda: upright_quad(2.5, 10.0),
    "lightning_quad": lambda: upright_quad(4.0, 10.0),
}


# The skinned creature: a figure 14 units tall centred on its origin (its physics box's
# centre), facing +x, as the flyers fly along their x axis. Each part follows one bone;
# the legs swing about z at the hips and the arms at the shoulders, in a loop of 1600
# animation ticks (the creatures advance their clock twice as fast as the frame time).
CREATURE_PARTS = [
    # bone, pivot, box
    ("Torso", (0, 0, 0), (-2, 2, -2, 4, -3, 3)),
    ("Torso", (0, 0, 0), (-1.6, 1.6, 4, 7, -1.6, 1.6)),
    ("LegLeft", (0, -2, -1.5), (-1, 1, -7, -2, -2.5, -0.5)),
    ("LegRight", (0, -2, 1.5), (-1, 1, -7, -2, 0.5, 2.5)),
    ("ArmLeft", (0, 4, -3.7), (-0.7, 0.7, -1, 4, -4.4, -3)),
    ("ArmRight", (0, 4, 3.7), (-0.7, 0.7, -1, 4, 3, 4.4)),
]


def z_turn(degrees):
    """A rotation key about z as .X writes it: w, x, y, z."""
    half = math.radians(degrees) / 2
    return (math.cos(half), 0.0, 0.0, math.sin(half))


CREATURE_SWINGS = {"LegLeft": 30, "LegRight": -30, "ArmLeft": -40, "ArmRight": 40}


def matrix_text(translation):
    tx, ty, tz = map(number, translation)
    return "1,0,0,0, 0,1,0,0, 0,0,1,0, %s,%s,%s,1;;" % (tx, ty, tz)


def creature_x_text():
    mesh, bones = Mesh(), {}
    for bone, _, extent in CREATURE_PARTS:
        first = len(mesh.positions)
        mesh.add(box(*extent))
        bones.setdefault(bone, []).extend(range(first, len(mesh.positions)))
    pivots = {bone: pivot for bone, pivot, _ in CREATURE_PARTS}
    count = len(mesh.positions)
    faces = ["3;%d,%d,%d;" % f for f in mesh.faces]
    lines = ["xof 0302txt 0032", "Frame Creature {", "Mesh CreatureMesh {", "%d;" % count]
    lines += ["%s;%s;%s;%s" % (*map(number, p), "," if i + 1 < count else ";") for i, p in enumerate(mesh.positions)]
    lines += ["%d;" % len(faces), ",\n".join(faces) + ";"]
    lines += ["MeshNormals {", "%d;" % count]
    lines += ["%s;%s;%s;%s" % (*map(number, n), "," if i + 1 < count else ";") for i, n in enumerate(mesh.normals)]
    lines += ["%d;" % len(faces), ",\n".join(faces) + ";", "}"]
    lines += ["MeshTextureCoords {", "%d;" % count]
    lines += ["%s;%s;%s" % (*map(number, uv), "," if i + 1 < count else ";") for i, uv in enumerate(mesh.uvs)]
    lines += ["}"]
    lines += ["MeshMaterialList { 1; %d; %s;;" % (len(faces), ",".join("0" * len(faces))),
              "Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } }"]
    lines += ["XSkinMeshHeader { 1; 1; %d; }" % len(bones)]
    for bone, vertices in bones.items():
        px, py, pz = pivots[bone]
        lines += ['SkinWeights { "%s"; %d; %s; %s;' % (bone, len(vertices), ",".join(map(str, vertices)),
                                                        ",".join("1" for _ in vertices)),
                  matrix_text((-px, -py, -pz)) + " }"]
    lines += ["}", "}", "Frame Torso {", "FrameTransformMatrix { %s }" % matrix_text((0, 0, 0))]
    for bone in CREATURE_SWINGS:
        lines += ["Frame %s {" % bone, "FrameTransformMatrix { %s }" % matrix_text(pivots[bone]), "}"]
    lines += ["}", "AnimationSet Stride {"]
    for bone, degrees in CREATURE_SWINGS.items():
        keys = [(0, z_turn(degrees)), (800, z_turn(-degrees)), (1600, z_turn(degrees))]
        text = ",\n".join("%d;4;%s;;" % (tick, ",".join(map(number, q))) for tick, q in keys)
        lines += ["Animation %sSwing {" % bone, "{ %s }" % bone, "AnimationKey { 0; 3;", text + ";", "}", "}"]
    lines += ["}", ""]
    return "\n".join(lines)


SKINNED_MESHES = {"creature": creature_x_text}

# The ball's looks after a fire ball or an armour prize: a finer, larger sphere that glows in
# its flames, and a coarse one whose flat faces show the plates.
MESHES["ball_fire"] = lambda: sphere(3.3, 16, 24)
MESHES["ball_armour"] = lambda: sphere(3.1, 6, 10)
