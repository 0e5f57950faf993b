#!/usr/bin/env python3
"""Writes the body's two animator controllers (data/body/animator_body.json and
data/body/animator_arms.json) from the limb table of data/body/body.json.

The rig is flat: every bone is keyed with its position and angle in the rig's
frame (the body's frame at height 1; the lower torso rests at the origin). The
arm bones are keyed in the upper torso's frame, so the arms follow the torso
whatever the body animator does. Poses are built by forward kinematics from the
limb table's hinge anchors, and the walking feet by two-bone IK on a foot path
that moves back at exactly the clip's ground speed while the foot is down.

Run from the repository root after changing the limb table:
    python3 tools/gen_body_animation.py
"""
import json
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROWS = json.load(open(os.path.join(ROOT, "data/body/body.json")))["limbs"]["rows"]
IDX = {r["name"]: i for i, r in enumerate(ROWS)}
C = {r["name"]: tuple(r["pos"]) for r in ROWS}
A = {r["name"]: tuple(r["anchor"]) for r in ROWS}

BODY_BONES = ["Head", "UpTorso", "DownTorso", "ThighF", "CrusF", "FootF", "ThighB", "CrusB", "FootB"]
ARM_BONES = ["UpArmF", "DownArmF", "HandF", "UpArmB", "DownArmB", "HandB"]


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def rot(v, deg):
    r = math.radians(deg)
    c, s = math.cos(r), math.sin(r)
    return (v[0] * c - v[1] * s, v[0] * s + v[1] * c)


def length(v):
    return math.hypot(v[0], v[1])


def pivot(name):
    # The upper torso turns about the waist (the lower torso's hinge toward it).
    if name == "UpTorso":
        return add(C["DownTorso"], A["DownTorso"])
    return add(C[name], A[name])


PARENT = {"UpTorso": "DownTorso", "Head": "UpTorso", "ThighF": "DownTorso", "CrusF": "ThighF", "FootF": "CrusF",
          "ThighB": "DownTorso", "CrusB": "ThighB", "FootB": "CrusB", "UpArmF": "UpTorso", "DownArmF": "UpArmF",
          "HandF": "DownArmF", "UpArmB": "UpTorso", "DownArmB": "UpArmB", "HandB": "DownArmB"}


def place(name, parent_center, parent_angle, abs_angle):
    """Centre of a limb whose hinge hangs on its parent, at an absolute angle."""
    p = PARENT[name]
    joint = add(parent_center, rot(sub(pivot(name), C[p]), parent_angle))
    return add(joint, rot(sub(C[name], pivot(name)), abs_angle)), joint


def joint_of(name, parent_center, parent_angle):
    return add(parent_center, rot(sub(pivot(name), C[PARENT[name]]), parent_angle))


THIGH = length(sub(pivot("CrusF"), pivot("ThighF")))
SHIN = length(sub(pivot("FootF"), pivot("CrusF")))
UPARM = length(sub(pivot("DownArmF"), pivot("UpArmF")))
FOREARM = length(sub(pivot("HandF"), pivot("DownArmF")))
ANKLE_Y = pivot("FootF")[1]  # the ankle's height with the sole on the ground


def two_bone(root, target, l1, l2, side):
    """Absolute angles (rest direction straight down) of a two-bone chain that
    reaches `target`; side +1 bends the middle joint forward (knees), -1 back (elbows)."""
    d = sub(target, root)
    dist = min(max(length(d), 1e-4), l1 + l2 - 1e-4)
    phi = math.degrees(math.atan2(d[1], d[0]))
    cos_a = (l1 * l1 + dist * dist - l2 * l2) / (2 * l1 * dist)
    alpha = math.degrees(math.acos(max(-1.0, min(1.0, cos_a))))
    upper = phi + side * alpha
    mid = add(root, rot((l1, 0), upper))
    lower = math.degrees(math.atan2(target[1] - mid[1], target[0] - mid[0]))
    return upper + 90, lower + 90


class Pose:
    """One frame of the rig: body bones in the rig frame, arm bones in the upper torso's frame."""

    def __init__(self):
        self.bones = {}

    def body(self, pelvis, pelvis_angle, waist, neck, legs, arms):
        """legs: {"F"/"B": (ankle target, foot angle)} or (thigh, shin, foot) absolute angles with "abs";
        arms: {"F"/"B": (shoulder, elbow, wrist)} relative angles, or ("ik", wrist target in rig frame, wrist angle)."""
        b = self.bones
        b["DownTorso"] = (pelvis[0], pelvis[1], pelvis_angle)
        up_angle = pelvis_angle + waist
        up, _ = place("UpTorso", pelvis, pelvis_angle, up_angle)
        b["UpTorso"] = (up[0], up[1], up_angle)
        head_angle = up_angle + neck
        head, _ = place("Head", up, up_angle, head_angle)
        b["Head"] = (head[0], head[1], head_angle)
        for side, (kind, *v) in legs.items():
            thigh_n, crus_n, foot_n = "Thigh" + side, "Crus" + side, "Foot" + side
            hip = joint_of(thigh_n, pelvis, pelvis_angle)
            if kind == "ik":
                ankle, foot_angle = v
                t_angle, s_angle = two_bone(hip, ankle, THIGH, SHIN, +1)
            else:
                t_angle, s_angle, foot_angle = v
            thigh, _ = place(thigh_n, pelvis, pelvis_angle, t_angle)
            crus, _ = place(crus_n, thigh, t_angle, s_angle)
            foot, _ = place(foot_n, crus, s_angle, foot_angle)
            b[thigh_n] = (thigh[0], thigh[1], t_angle)
            b[crus_n] = (crus[0], crus[1], s_angle)
            b[foot_n] = (foot[0], foot[1], foot_angle)
        # Arms in the upper torso's frame: the torso at the origin, upright.
        for side, (kind, *v) in arms.items():
            up_n, down_n, hand_n = "UpArm" + side, "DownArm" + side, "Hand" + side
            origin = C["UpTorso"]
            if kind == "ik":
                target, wrist_abs = v
                local = add(origin, rot(sub(target, up), -up_angle))
                shoulder = joint_of(up_n, origin, 0)
                ua, fa = two_bone(shoulder, local, UPARM, FOREARM, -1)
                ha = wrist_abs - up_angle
            else:
                s_rel, e_rel, w_rel = v
                ua, fa, ha = s_rel, s_rel + e_rel, s_rel + e_rel + w_rel
            upper, _ = place(up_n, origin, 0, ua)
            lower, _ = place(down_n, upper, ua, fa)
            hand, _ = place(hand_n, lower, fa, ha)
            for n, c, a in ((up_n, upper, ua), (down_n, lower, fa), (hand_n, hand, ha)):
                b[n] = (c[0] - origin[0], c[1] - origin[1], a)
        return self


def stand_pose(drop=0.0, waist=0.0, neck=0.0, pelvis_x=0.0, arms=None, knee_fwd=0.0, foot_x=0.0, lean=0.0):
    legs = {s: ("ik", (pivot("Foot" + s)[0] + foot_x * (1 if s == "F" else -1), ANKLE_Y), 0.0) for s in "FB"}
    arms = arms or {"F": ("fk", 6, 10, 0), "B": ("fk", -6, 10, 0)}
    return Pose().body((pelvis_x, -drop), lean, waist, neck, legs, arms)


def foot_path(q, stride, stance, lift, xc):
    """Ankle position and foot angle at phase q of a step cycle: down and moving back
    evenly for the stance fraction, then swung forward through the air."""
    q %= 1.0
    if q < stance:
        return (xc + stride / 2 - stride * q / stance, ANKLE_Y), 0.0
    r = (q - stance) / (1 - stance)
    e = r * r * (3 - 2 * r)
    x = xc - stride / 2 + stride * e
    y = ANKLE_Y + lift * math.sin(math.pi * r)
    return (x, y), -22 * math.sin(2 * math.pi * r)


def cycle_pose(u, g):
    """A walking, running or crouched step cycle at phase u."""
    y = -g["drop"] - g["bob"] * math.cos(4 * math.pi * u)
    legs = {}
    for side, off in (("F", 0.0), ("B", 0.5)):
        ankle, fa = foot_path(u + off, g["stride"], g["stance"], g["lift"], pivot("Foot" + side)[0] + g["pelvis_x"])
        legs[side] = ("ik", ankle, fa)
    sw = g["arm_swing"]
    arms = {"F": ("fk", g["arm_base"] - sw * math.cos(2 * math.pi * u), g["elbow"] + 0.4 * sw * (1 - math.cos(2 * math.pi * u)) / 2, 0),
            "B": ("fk", g["arm_base"] + sw * math.cos(2 * math.pi * u), g["elbow"] + 0.4 * sw * (1 + math.cos(2 * math.pi * u)) / 2, 0)}
    return Pose().body((g["pelvis_x"], y), 0, g["lean"], -g["lean"] * 0.6, legs, arms)


WALK = dict(speed=4.0, stance=0.6, drop=0.12, bob=0.025, lift=0.16, lean=-6, pelvis_x=0.0, arm_swing=22, arm_base=0, elbow=14)
RUN = dict(speed=9.0, stance=0.34, drop=0.2, bob=0.05, lift=0.32, lean=-16, pelvis_x=0.04, arm_swing=42, arm_base=4, elbow=70)
CROUCH = dict(speed=4.5, stance=0.6, drop=0.78, bob=0.02, lift=0.12, lean=-62, pelvis_x=-0.12, arm_swing=14, arm_base=50, elbow=30)
CYCLE = 0.4  # every step cycle lasts the same, so blends of them keep the feet's speed
for g in (WALK, RUN, CROUCH):
    g["stride"] = g["speed"] * g["stance"] * CYCLE

SAMPLES = 17


def r4(x):
    return round(x, 4)


def make_clip(poses, duration, loop=True, events=None, bones=None):
    """poses: list of Pose sampled evenly over the clip; bones: which bones to key."""
    n = len(poses)
    interval = duration / (n - 1)
    curves = []
    for bone in bones:
        vals = [p.bones[bone] for p in poses]
        # Angles stay continuous so the mixing of clips never takes the long way round.
        angles = [vals[0][2]]
        for v in vals[1:]:
            a = v[2]
            while a - angles[-1] > 180:
                a -= 360
            while a - angles[-1] < -180:
                a += 360
            angles.append(a)
        for prop, series in (("position.x", [v[0] for v in vals]), ("position.y", [v[1] for v in vals]),
                             ("rotation", angles)):
            curves.append({"path": bone, "property": prop, "interval": r4(interval), "values": [r4(x) for x in series]})
    clip = {"loop": loop, "length": r4(duration), "curves": curves}
    if events:
        clip["events"] = events
    return clip


def sampled(fn, duration, n=SAMPLES):
    return [fn(i / (n - 1)) for i in range(n)], duration


def steps(g, reverse=False, function="Footstep"):
    """A foot lands at the start of each foot's stance; played backwards, at the end of it."""
    ev = []
    for back, off in ((False, 0.0), (True, 0.5)):
        u = (1 - (off + g["stance"])) % 1.0 if reverse else off
        ev.append({"time": r4(u * CYCLE), "function": function, "bool": back})
    return sorted(ev, key=lambda e: e["time"])


def lerp_pose(a, b, t):
    p = Pose()
    for k in a.bones:
        x, y = a.bones[k], b.bones[k]
        p.bones[k] = tuple(x[i] + (y[i] - x[i]) * t for i in range(3))
    return p


def smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def keyframed(frames, duration, n=SAMPLES, loop=False):
    """Poses eased between (normalised time, Pose) frames."""
    out = []
    for i in range(n):
        t = i / (n - 1)
        for (t0, p0), (t1, p1) in zip(frames, frames[1:]):
            if t0 <= t <= t1:
                out.append(lerp_pose(p0, p1, smooth((t - t0) / (t1 - t0) if t1 > t0 else 1)))
                break
    return out, duration


# --- body poses -------------------------------------------------------------------------------------------
STAND = stand_pose()
CROUCH_STILL = cycle_pose(0.25, dict(CROUCH, lift=0.0, bob=0.0, stride=0.35, arm_swing=0))
JUMP = Pose().body((0, 0.05), 0, -8, 4, {"F": ("ik", (0.28, ANKLE_Y + 0.45), -10), "B": ("ik", (-0.12, ANKLE_Y + 0.12), -25)},
                   {"F": ("fk", 60, 40, 0), "B": ("fk", -30, 20, 0)})
APEX = Pose().body((0, 0.02), 0, -4, 2, {"F": ("ik", (0.2, ANKLE_Y + 0.3), -5), "B": ("ik", (-0.05, ANKLE_Y + 0.22), -15)},
                   {"F": ("fk", 50, 30, 0), "B": ("fk", 20, 30, 0)})
FALL = Pose().body((0, 0.0), 0, 4, -6, {"F": ("ik", (0.22, ANKLE_Y + 0.08), 10), "B": ("ik", (-0.2, ANKLE_Y + 0.02), -10)},
                   {"F": ("fk", 125, 20, 0), "B": ("fk", 100, 20, 0)})
# Sliding down a wall: the wall behind leans the back on it, a wall in front is held by hands and a foot.
WALL_BEHIND = Pose().body((0.05, -0.1), 0, 8, 0, {"F": ("ik", (0.35, ANKLE_Y + 0.25), 0), "B": ("ik", (-0.3, ANKLE_Y + 0.4), 60)},
                          {"F": ("fk", 40, 40, 0), "B": ("fk", -50, 20, 0)})
WALL_FRONT = Pose().body((-0.05, -0.1), 0, 6, 10, {"F": ("ik", (0.32, ANKLE_Y + 0.45), -70), "B": ("ik", (0.0, ANKLE_Y + 0.05), 0)},
                         {"F": ("fk", 150, 15, 0), "B": ("fk", 120, 25, 0)})


def climb_pose(u):
    a = math.sin(2 * math.pi * u)
    legs = {"F": ("ik", (0.18, ANKLE_Y + 0.25 + 0.25 * a), 0), "B": ("ik", (0.18, ANKLE_Y + 0.25 - 0.25 * a), 0)}
    arms = {"F": ("fk", 160 + 15 * a, 20 - 15 * a, 0), "B": ("fk", 160 - 15 * a, 20 + 15 * a, 0)}
    return Pose().body((-0.05, -0.05), 0, 6, 12, legs, arms)


# Sitting on the ground: the seat on the floor, knees up, hands behind on the floor.
SEAT_Y = -1.46 + 0.27
SIT = Pose().body((0.0, SEAT_Y), -10, 4, 8, {"F": ("ik", (0.7, ANKLE_Y), 0), "B": ("ik", (0.62, ANKLE_Y), 0)},
                  {"F": ("ik", (-0.25, -1.36), 0), "B": ("ik", (-0.35, -1.36), 0)})
SIT_DOWN_MID = Pose().body((-0.05, -0.6), -5, -25, 10, {"F": ("ik", (0.35, ANKLE_Y), 0), "B": ("ik", (0.25, ANKLE_Y), 0)},
                           {"F": ("fk", 40, 30, 0), "B": ("fk", 30, 30, 0)})
# Lying on the back, and curled on the side.
LIE_Y = -1.46 + 0.22
LIE = Pose().body((0.0, LIE_Y), 90, 0, -5, {"F": ("abs", 100, 88, 5), "B": ("abs", 96, 92, 0)},
                  {"F": ("fk", 10, 40, 0), "B": ("fk", 150, 40, 0)})
CURL = Pose().body((0.0, LIE_Y), 90, 10, 15, {"F": ("abs", 160, 60, 90), "B": ("abs", 150, 70, 90)},
                   {"F": ("fk", 80, 90, 0), "B": ("fk", 60, 100, 0)})


def horizontal(pelvis_y, tilt, hands_x, elbow_bend, on_forearms=False):
    """Face down along the ground, toes behind: push-ups and the plank."""
    ang = -90 + tilt
    legs = {"F": ("abs", ang - 3, ang - 3, ang + 70), "B": ("abs", ang + 3, ang + 3, ang + 70)}
    if on_forearms:
        arms = {"F": ("fk", 85, 95, 0), "B": ("fk", 80, 95, 0)}
    else:
        arms = {s: ("ik", (hands_x, ANKLE_Y + 0.02), 0) for s in "FB"}
    return Pose().body((0.0, pelvis_y), ang, 0, 70, legs, arms)


PUSH_UP = horizontal(-0.85, 18, 0.95, 0)
PUSH_DOWN = horizontal(-1.05, 6, 0.95, 0)
PLANK = horizontal(-1.05, 8, 0.0, 0, on_forearms=True)


def squat_pose(u):
    d = 0.55 * (1 - math.cos(2 * math.pi * u)) / 2
    arms = {"F": ("fk", 10 + 75 * d / 0.55, 10, 0), "B": ("fk", 5 + 75 * d / 0.55, 10, 0)}
    return stand_pose(drop=d, waist=-40 * d / 0.55, neck=25 * d / 0.55, pelvis_x=-0.25 * d / 0.55, arms=arms, foot_x=0.05)


def arm_swing_pose(t):
    """The arms' attack: the front arm draws back and up, then strikes forward and down."""
    if t < 0.35:
        k = smooth(t / 0.35)
        s, e = 10 + 140 * k, 20 + 60 * k
    elif t < 0.6:
        k = smooth((t - 0.35) / 0.25)
        s, e = 150 - 110 * k, 80 - 75 * k
    else:
        k = smooth((t - 0.6) / 0.4)
        s, e = 40 - 30 * k, 5 + 15 * k
    return Pose().body((0, 0), 0, 0, 0, {}, {"F": ("fk", s, e, 0), "B": ("fk", -10 + 20 * math.sin(math.pi * t), 20, 0)})


def gun_pose(angle):
    """Both hands on a held gun pointing `angle` degrees above the forward direction (upper torso frame)."""
    return Pose().body((0, 0), 0, 0, 0, {}, {"F": ("fk", 90 + angle, 0, 0), "B": ("fk", 80 + angle, 25, 0)})


def reversed_poses(ps):
    poses, d = ps
    return list(reversed(poses)), d


def body_clip(ps, loop=True, events=None):
    poses, d = ps
    return make_clip(poses, d, loop, events, BODY_BONES)


def arms_clip(ps, loop=True, events=None):
    poses, d = ps
    return make_clip(poses, d, loop, events, ARM_BONES)


def still(p, d=CYCLE):
    return [p, p], d


walk = sampled(lambda u: cycle_pose(u, WALK), CYCLE)
run = sampled(lambda u: cycle_pose(u, RUN), CYCLE)
cwalk = sampled(lambda u: cycle_pose(u, CROUCH), CYCLE)
climb = sampled(climb_pose, 1.0)
squats = sampled(squat_pose, 1.6)
push = keyframed([(0, PUSH_UP), (0.5, PUSH_DOWN), (1, PUSH_UP)], 1.2)
plank = keyframed([(0, PLANK), (0.5, horizontal(-1.03, 9, 0, 0, True)), (1, PLANK)], 2.0)
sit = keyframed([(0, STAND), (0.45, SIT_DOWN_MID), (1, SIT)], 1.0)
lay = keyframed([(0, STAND), (0.25, SIT_DOWN_MID), (0.55, SIT), (1, LIE)], 1.95)
lay_alt = keyframed([(0, STAND), (0.4, SIT_DOWN_MID), (1, CURL)], 0.95)
swing = sampled(arm_swing_pose, 0.35)

# Clips of the poses that only arms or only legs need (the other half is keyed from the same pose).
CLIPS_BODY = {
    "Stand": body_clip(still(STAND), True),
    "Walk": body_clip(walk, True, steps(WALK)),
    "Run": body_clip(run, True, steps(RUN)),
    "WalkBack": body_clip(reversed_poses(walk), True, steps(WALK, True)),
    "RunBack": body_clip(reversed_poses(run), True, steps(RUN, True)),
    "Crouch": body_clip(still(CROUCH_STILL), True),
    "CrouchWalk": body_clip(cwalk, True, steps(CROUCH, False, "FootstepForced")),
    "CrouchWalkBack": body_clip(reversed_poses(cwalk), True, steps(CROUCH, True, "FootstepForced")),
    "Jump": body_clip(still(JUMP, 0.5)),
    "Apex": body_clip(still(APEX, 0.5)),
    "Fall": body_clip(still(FALL, 0.5)),
    "WallBehind": body_clip(still(WALL_BEHIND, 0.5)),
    "WallFront": body_clip(still(WALL_FRONT, 0.5)),
    "Climb": body_clip(climb),
    "Sit": body_clip(sit, False),
    "LayDown": body_clip(lay, False),
    "LayDownAlt": body_clip(lay_alt, False),
    "Pushups": body_clip(push),
    "Squats": body_clip(squats),
    "Plank": body_clip(plank),
}
CLIPS_ARMS = {
    "Hang": arms_clip(still(STAND), True),
    "Walk": arms_clip(walk), "Run": arms_clip(run),
    "WalkBack": arms_clip(reversed_poses(walk)), "RunBack": arms_clip(reversed_poses(run)),
    "Crouch": arms_clip(still(CROUCH_STILL)), "CrouchWalk": arms_clip(cwalk), "CrouchWalkBack": arms_clip(reversed_poses(cwalk)),
    "Jump": arms_clip(still(JUMP, 0.5)), "Apex": arms_clip(still(APEX, 0.5)), "Fall": arms_clip(still(FALL, 0.5)),
    "WallBehind": arms_clip(still(WALL_BEHIND, 0.5)), "WallFront": arms_clip(still(WALL_FRONT, 0.5)),
    "Climb": arms_clip(climb),
    "Sit": arms_clip(sit, False), "LayDown": arms_clip(lay, False), "LayDownAlt": arms_clip(lay_alt, False),
    "Pushups": arms_clip(push), "Squats": arms_clip(squats), "Plank": arms_clip(plank),
    "Swing": arms_clip(swing, False),
    "GunDown": arms_clip(still(gun_pose(-90), 0.5)), "GunLevel": arms_clip(still(gun_pose(0), 0.5)),
    "GunUp": arms_clip(still(gun_pose(90), 0.5)),
}

CROUCH_FULL = 10000  # "CrouchAmount" is 10000 times the eased crouch


def locomotion(prefix=""):
    """Standing (or crouched) steps blended on the forward speed; backwards steps below 0."""
    if prefix:
        pts = [(-CROUCH["speed"], "CrouchWalkBack"), (0, "Crouch"), (CROUCH["speed"], "CrouchWalk")]
    else:
        pts = [(-RUN["speed"], "RunBack"), (-WALK["speed"], "WalkBack"), (0, "Stand"), (WALK["speed"], "Walk"),
               (RUN["speed"], "Run")]
    return {"parameter": "ForwardSpeed", "children": [{"threshold": t, "clip": c} for t, c in pts]}


def arms_locomotion(crouched):
    pts = ([(-CROUCH["speed"], "CrouchWalkBack"), (0, "Crouch"), (CROUCH["speed"], "CrouchWalk")] if crouched else
           [(-RUN["speed"], "RunBack"), (-WALK["speed"], "WalkBack"), (0, "Hang"), (WALK["speed"], "Walk"),
            (RUN["speed"], "Run")])
    return {"parameter": "ForwardSpeed", "children": [{"threshold": t, "clip": c} for t, c in pts]}


def crouch_blend(stand, crouch):
    return {"parameter": "CrouchAmount", "children": [{"threshold": 0, "blend": stand},
                                                       {"threshold": CROUCH_FULL, "blend": crouch}]}


AIR = {"parameter": "UpSpeed", "children": [{"threshold": -20, "clip": "Fall"}, {"threshold": 0, "clip": "Apex"},
                                            {"threshold": 12, "clip": "Jump"}]}
WALL = {"parameter": "wallSideFloat", "children": [{"threshold": -1, "clip": "WallBehind"},
                                                   {"threshold": 1, "clip": "WallFront"}]}

COMMON_PARAMS = [
    {"name": "ForwardSpeed", "type": "float"}, {"name": "UpSpeed", "type": "float"},
    {"name": "grounded", "type": "bool", "default": True}, {"name": "CrouchAmount", "type": "float"},
    {"name": "climbing", "type": "bool"}, {"name": "workoutSpeed", "type": "float", "default": 1.0},
]


def airborne_transitions():
    return [
        {"from": "", "to": "Climb", "conditions": [{"mode": "if", "parameter": "climbing"}]},
        {"from": "Climb", "to": "Grounded", "conditions": [{"mode": "ifnot", "parameter": "climbing"}]},
        {"from": "Grounded", "to": "Airborne", "conditions": [{"mode": "ifnot", "parameter": "grounded"},
                                                              {"mode": "greater", "parameter": "UpSpeed", "threshold": 1}]},
        {"from": "Grounded", "to": "Airborne", "conditions": [{"mode": "ifnot", "parameter": "grounded"},
                                                              {"mode": "less", "parameter": "UpSpeed", "threshold": -3}]},
        {"from": "Airborne", "to": "Grounded", "conditions": [{"mode": "if", "parameter": "grounded"}]},
    ]


def body_controller():
    states = [
        {"name": "Grounded", "blend": crouch_blend(locomotion(), locomotion("Crouch"))},
        {"name": "Airborne", "blend": AIR},
        {"name": "Wall", "blend": WALL},
        {"name": "Climb", "clip": "Climb", "speed": 0.6, "speedParameter": "UpSpeed"},
        {"name": "ExperimentSit", "clip": "Sit"},
        {"name": "ExperimentLayDown", "clip": "LayDown"},
        {"name": "ExperimentLayDownAlt", "clip": "LayDownAlt"},
        {"name": "ExperimentPushups", "clip": "Pushups", "speedParameter": "workoutSpeed"},
        {"name": "ExperimentSquats", "clip": "Squats", "speedParameter": "workoutSpeed"},
        {"name": "ExperimentPlank", "clip": "Plank", "speedParameter": "workoutSpeed"},
    ]
    transitions = airborne_transitions() + [
        {"from": "Wall", "to": "Grounded", "conditions": [{"mode": "if", "parameter": "grounded"}]},
        {"from": "Wall", "to": "Airborne", "conditions": [{"mode": "equals", "parameter": "wallSide", "threshold": 0}]},
    ] + [{"from": s, "to": "Grounded", "conditions": [{"mode": "ifnot", "parameter": "exercising"}]}
         for s in ("ExperimentPushups", "ExperimentSquats", "ExperimentPlank")]
    params = COMMON_PARAMS + [{"name": "wallSide", "type": "int"}, {"name": "wallSideFloat", "type": "float"},
                              {"name": "exercising", "type": "bool"}]
    return {"name": "Body", "default": "Grounded", "parameters": params, "clips": CLIPS_BODY, "states": states,
            "transitions": transitions}


def arms_controller():
    gun = {"parameter": "gunangle", "children": [{"threshold": -90, "clip": "GunDown"}, {"threshold": 0, "clip": "GunLevel"},
                                                 {"threshold": 90, "clip": "GunUp"}]}
    states = [
        {"name": "Grounded", "blend": crouch_blend(arms_locomotion(False), arms_locomotion(True))},
        {"name": "Airborne", "blend": AIR},
        {"name": "Gun", "blend": gun},
        {"name": "Climb", "clip": "Climb", "speed": 0.6, "speedParameter": "UpSpeed"},
        {"name": "ArmsSwing", "clip": "Swing"},
        {"name": "ArmsSit", "clip": "Sit"},
        {"name": "ArmsLayDown", "clip": "LayDown"},
        {"name": "ArmsLayDownAlt", "clip": "LayDownAlt"},
        {"name": "ArmsPushups", "clip": "Pushups", "speedParameter": "workoutSpeed"},
        {"name": "ArmsSquats", "clip": "Squats", "speedParameter": "workoutSpeed"},
        {"name": "ArmsPlank", "clip": "Plank", "speedParameter": "workoutSpeed"},
    ]
    transitions = airborne_transitions() + [
        {"from": "Grounded", "to": "Gun", "conditions": [{"mode": "if", "parameter": "gun"}]},
        {"from": "Airborne", "to": "Gun", "conditions": [{"mode": "if", "parameter": "gun"}]},
        {"from": "Gun", "to": "Grounded", "conditions": [{"mode": "ifnot", "parameter": "gun"}]},
        {"from": "ArmsSwing", "to": "Grounded", "exitTime": 1.0},
    ]
    params = COMMON_PARAMS + [{"name": "gun", "type": "bool"}, {"name": "gunangle", "type": "float"}]
    return {"name": "Arms", "default": "Grounded", "parameters": params, "clips": CLIPS_ARMS, "states": states,
            "transitions": transitions}


def write(name, obj):
    path = os.path.join(ROOT, "data/body", name)
    with open(path, "w") as f:
        json.dump(obj, f, separators=(",", ":"))
        f.write("\n")
    print(path, os.path.getsize(path), "bytes")


if __name__ == "__main__":
    write("animator_body.json", body_controller())
    write("animator_arms.json", arms_controller())
