#!/usr/bin/env python3
"""Writes tests/app/whole-run/ascent-to-end-lab.txt: the whole run's climb of the ascent layer
from the arrival at its bottom to the surface breach and the end lab.

Scripts have no loops, so the climb is unrolled: a number of rounds, each of them the same
state-driven steps, every one guarded by the game's state (`if` on the script probes), so that a
step that does not apply costs nothing but its few fixed frames. One round: walk along the ground
to the nearest vein that leads up (`climb dx`; a hop where the body stands stuck, a blast ahead
where the hop does not free it), grab it and climb to its end under the rock above; then into
that rock: a narrow shaft dug cell by cell straight up through the island (range-1 blasts typed
into the console at places written out beside an anchor, only where rock is left), jumped into
from the vein's top and climbed up its wall (held up beside a wall, a body climbs it) onto the
island's top; where that does not apply, a wider shaft blasted straight up, or a stepped tunnel blasted into the rock beside the vein's top, where
the probes find its first steps (`ground DX DY`), jumped into and walked up with blasts ahead,
while rock lies above or ahead; a jump toward either side when nothing is left to dig into.
Blasts dig but spare the world's objects and hurt nobody (structure damage 0, range 2), each
with first aid: the console help the run may take.

    tools/gen_ascent_script.py [OUT]

ASCENT_ROUNDS (6) sets the number of rounds, ASCENT_VARIANT which ways into the rock are tried
(default "shaft_wheld_giveup_fine"; words: fine, low, shaft, wheld or wnear, giveup, skip, ledge), for trying
them side by side on several layers; ASCENT_MISS=LEG makes the first pass's leap at that leg miss,
for trying the recovery from a fall.
"""
import math
import os
import sys

L = []
VARIANT = os.environ.get("ASCENT_VARIANT", "route_shaft_wheld_giveup_fine")
MISS = (0, int(os.environ["ASCENT_MISS"])) if os.environ.get("ASCENT_MISS") else None
PASS, LEG = -1, -1  # the pass and leg (from 1) being written


def e(s):
    L.append(s)


def dig(dx, dy):
    e(f"+0 mouse at player {dx:g} {dy:g}")
    e("+1 tap F6")
    e("+1 key F6 up")

def bind():
    e("+0 tap BackQuote")
    e("+10 type bind add F6 explode_cursor_0-0_0-0_0_0_0_0_0_0-0_0_2_0_0;heal")
    e("+1 tap Return")
    e("+5 tap BackQuote")
    e("+10 check panel console closed")

def walk_grab():
    e("+0 if climb on == 0")
    # up held on the way grabs any vein passed; let go, the walk goes on to the chosen one
    e(f"+0 key W {'down' if 'wheld' in VARIANT else 'up'}")
    if "wnear" in VARIANT:
        # ... but only near the chosen one, so that a vein given up on is not grabbed again
        e("+0 key W up")
        e("+0 if climb dx < 8")
        e("+0 if climb dx > -8")
        e("+0 key W down")
        e("+0 endif")
        e("+0 endif")
    for key, other, op, mop, sx in (("D", "A", ">", "", 1), ("A", "D", "<", "-", -1)):
        e(f"+0 if climb dx {op} {sx*0.6:g}")
        e(f"+0 key {other} up")
        e(f"+0 key {key} down")
        e("+0 check mark")
        e(f"+0 try climb dx {'<' if sx>0 else '>'} {sx*0.6:g} within 90")
        e(f"+0 if not moved {mop}0.4")
        e("+0 tap Space")
        e(f"+0 try climb dx {'<' if sx>0 else '>'} {sx*0.6:g} within 25")
        e("+0 endif")
        e(f"+0 if not moved {mop}0.4")
        dig(sx*2.2, 0.3)
        e(f"+0 try climb dx {'<' if sx>0 else '>'} {sx*0.6:g} within 15")
        e("+0 endif")
        e("+0 endif")
    e("+0 if climb dx > -0.6")
    e("+0 if climb dx < 0.6")
    e("+0 key D up")
    e("+0 key A up")
    e("+0 key W down")
    e("+0 try climb on == 1 within 10")
    e("+0 if climb on == 0")
    e("+0 tap Space")
    e("+0 try climb on == 1 within 40")
    e("+0 endif")
    e("+0 endif")
    e("+0 endif")
    e("+0 endif")

def climb():
    e("+0 if climb on == 1")
    e("+0 key W down")
    e("+0 try climb left < 1.5 within 900")
    e("+0 endif")

LOW = 3.0   # how far below the vein's top the body blasts from

def step_down_the_vein():
    # Gives up the vein (where the variant says so), then climbs down a little from its top.
    if "skip" in VARIANT:
        e("+0 check climb skip")
    e("+0 key W up")
    e("+0 check mark")
    e("+0 key S down")
    e(f"+0 try sank {LOW:g} within 120")
    e("+0 key S up")


def to_top():
    e("+0 key S up")
    e("+0 key W down")
    e("+0 try climb left < 1.5 within 240")

def ramp_walk_step(s, key):
    # one step up the stepped tunnel while rock lies above the head or ahead on the tunnel's line
    def body():
        e("+0 check mark")
        dig(3*s, 3.6)
        e(f"+0 key {key} down")
        e("+0 try rose 0.9 within 40")
        e("+0 if not rose 0.5")
        e("+0 tap Space")
        e("+0 try rose 0.9 within 30")
        e("+0 endif")
    e("+0 if climb on == 0")
    e("+0 if grounded")
    e("+0 if ground 0 5")
    body()
    e("+0 endif")
    e("+0 if not ground 0 5")
    e(f"+0 if ground {5*s} 5")
    body()
    e("+0 endif")
    e("+0 endif")
    e("+0 endif")
    e("+0 endif")

def ramp_jump(s, o, checks=(1, 2, 3)):
    # from the top of a vein into a stepped tunnel carved up into the rock on side s
    key = "D" if s > 0 else "A"
    other = "A" if s > 0 else "D"
    e("+0 if climb on == 1")
    opened = 1
    for k in checks:
        e(f"+0 if ground {s*k} {o+k}")
        opened += 1
    e(f"+0 step ramp {'right' if s>0 else 'left'} {o} {len(checks)}")
    # lower on the vein, so the blasts keep clear of the body
    step_down_the_vein()
    dig(0, 3.6 + LOW)
    dig(-s*1.5, 4.6 + LOW)
    for k in range(1, 6):
        dig(s*k, o + 1.6 + k + LOW)
    to_top()
    e(f"+0 key {other} up")
    e(f"+0 key {key} down")
    e("+2 tap Space")
    e("+0 try grounded within 60")
    for _ in range(opened): e("+0 endif")

def ramp_walk(s, steps):
    key = "D" if s > 0 else "A"
    for i in range(steps): ramp_walk_step(s, key)
    e(f"+0 key {key} up")

def ramps(steps=20):
    for s in (1, -1):
        for o in (1, 0, 2, 3):
            ramp_jump(s, o)
        ramp_jump(s, 1, checks=(2,))
        ramp_walk(s, steps)

def escape(s):
    # nothing to dig into beside the vein's top: a jump toward side s, up held, so that a
    # wall met on the way is climbed
    key = "D" if s > 0 else "A"
    other = "A" if s > 0 else "D"
    e("+0 if climb on == 1")
    e(f"+0 step leap {'right' if s>0 else 'left'}")
    e("+0 key W down")
    e(f"+0 key {other} up")
    e(f"+0 key {key} down")
    e("+2 tap Space")
    e("+0 try grounded within 400")
    e(f"+0 key {key} up")
    e("+0 endif")

def ledge(s, steps=20):
    # Rock at the feet's height beside the vein's top: a jump onto it, then a stepped tunnel
    # dug up from there as from any floor under rock.
    key = "D" if s > 0 else "A"
    other = "A" if s > 0 else "D"
    e("+0 if climb on == 1")
    e(f"+0 if ground {2 * s} 0")
    e(f"+0 step ledge {'right' if s > 0 else 'left'}")
    e(f"+0 key {other} up")
    e(f"+0 key {key} down")
    e("+2 tap Space")
    e("+0 try grounded within 60")
    e("+0 endif")
    e("+0 endif")
    e("+0 if climb on == 0")
    e("+0 if grounded")
    ramp_walk(s, steps)
    e("+0 endif")
    e("+0 endif")


def give_up():
    # The vein's end offers no way on: it is not chosen again, and the body lets go.
    e("+0 if climb on == 1")
    e("+0 step let go")
    if "skip" in VARIANT:
        e("+0 check climb skip")
    e("+0 key W up")
    e("+0 key S down")
    e("+0 try climb on == 0 within 600")
    e("+0 key S up")
    e("+0 try grounded within 300")
    e("+0 endif")


def shaft(s, height=40, above=4, beside=0):
    # a shaft blasted straight up through the rock above the vein's top; the body jumps off
    # the vein toward side s and climbs the shaft's wall (up held beside a wall) to its mouth
    key = "D" if s > 0 else "A"
    other = "A" if s > 0 else "D"
    e("+0 if climb on == 1")
    e(f"+0 if ground {beside * s} {above}")
    e(f"+0 step shaft {'right' if s>0 else 'left'}")
    step_down_the_vein()
    h = 3.6 + LOW
    while h < height:
        dig(0, h)
        h += 1.8
    to_top()
    e(f"+0 key {other} up")
    e(f"+0 key {key} down")
    e("+2 tap Space")
    e("+0 try grounded within 600")
    e(f"+0 key {key} up")
    e("+0 endif")
    e("+0 endif")


FEET = 1.41  # the feet lie this far below the player's position (the `ground` probe's origin)
SIDES = (-0.45, 0.45)  # a shaft's columns round the body (0.8 wide): one or two cells, its walls close
CELL = "0-0 0-0 0 0 0 0 0 0-0 0 1 0 0"  # no harm to bodies or objects, range 1: one cell


def fine_shaft(h0, rows=36, sides=SIDES):
    # A clean shaft dug cell by cell straight up from h0 above the anchor, through the rock to
    # the island's top, typed into the console row by row (a range-1 blast takes exactly the
    # cell it lands in; the place is written out, so no pointer or camera moves it; one command a line): each row
    # while rock lies in the middle column at or above it within three rows (a pocket in the
    # island does not end the shaft).
    e("+0 tap BackQuote")
    e("+10 check panel console open")
    opened = 0
    for i in range(rows):
        h = h0 + i
        e(f"+0 if rock 0 {h:g} {h + 3:g}" if rows > 1 else f"+0 if rock 0 {h:g}")
        opened += 1
        for dx in sides:
            e(f"+1 type explode {{at:anchor:{dx:g}:{h:g}}} {CELL}")
            e("+1 tap Return")
        e("+1 type heal")
        e("+1 tap Return")
        e("+1 check alive")
    for _ in range(opened):
        e("+0 endif")
    e("+1 tap BackQuote")
    e("+5 check panel console closed")


def wall_climb(s, wait="10s", shot_above=None):
    # Straight up into the shaft with up held: beside its wall the body climbs it (a narrow
    # shaft touches it at once). Once risen, toward side s, so that at the mouth the body lands
    # on the rim. A jump that does not rise falls straight back, where up held grabs the vein
    # again; a climb that stalls under rock lets go the same way.
    key = "D" if s > 0 else "A"
    e("+0 key A up")
    e("+0 key D up")
    e("+0 key W down")
    e("+0 check mark")
    e("+2 tap Space")
    e("+0 try rose 3 within 30")
    e("+0 if rose 3")
    e(f"+0 key {key} down")
    if shot_above is not None:
        # the layer near its top, seen on the way up (above the top the breach takes the screen)
        e(f"+0 try player y > {shot_above:g} within {wait}")
        e(f"+0 if player y > {shot_above:g}")
        e("+0 shot whole-10-top.png")
        e("+0 endif")
    e(f"+0 try grounded within {wait}")
    e("+0 endif")
    e(f"+0 key {key} up")
    e("+0 if not grounded")
    e("+0 try climb on == 1 within 1s")
    e("+0 endif")
    e("+0 key W up")


def fine_shaft_from_vein(s, sides=SIDES, rows=36):
    # At a vein's top under rock: the shaft dug above it, back to the top and off it into the
    # shaft. The rock starts where the path ends, up to 1.5 above the body's middle: the rows
    # from 2.6 up are dug with up held (the open console keeps the body's last move, so it
    # stays at the top), the first two from 2.6 lower, out of the blasts' reach.
    e("+0 if climb on == 1")
    e("+0 check anchor")
    e("+0 if rock 0 0.5 6")
    e(f"+0 step fine shaft {'right' if s > 0 else 'left'}")
    e("+0 key W down")
    e("+0 key S up")
    fine_shaft(2.6, rows=rows, sides=sides)
    e("+0 key W up")
    e("+0 check mark")
    e("+0 key S down")
    e("+0 try sank 2.6 within 2s")
    e("+0 key S up")
    fine_shaft(0.55, rows=1, sides=sides)
    fine_shaft(1.55, rows=1, sides=sides)
    to_top()
    if os.environ.get("ASCENT_SHOTS"):
        e("+0 shot dbg-shaft.png")
    wall_climb(s)
    if os.environ.get("ASCENT_SHOTS"):
        e("+0 shot dbg-after.png")
    e("+0 endif")
    e("+0 endif")


def low_roof():
    # Standing under a low roof (rock 4 to 6 above the feet, air over the head): a shaft dug
    # up through it and climbed, as from a vein's top.
    e("+0 if climb on == 0")
    e("+0 if grounded")
    e("+0 if not ground 0 0.5 3.5")
    e(f"+0 if ground 0 4 6.2")
    e("+0 step low roof")
    e("+0 key A up")
    e("+0 key D up")
    e("+0 try player speed < 0.5 within 30")
    e("+0 check anchor")
    fine_shaft(2.65)
    wall_climb(1 if "roofleft" not in VARIANT else -1)
    e("+0 endif")
    e("+0 endif")
    e("+0 endif")
    e("+0 endif")


def top_out():
    # Near the top there are no veins (a vein needs rock above it): standing in a pocket of
    # the last islands, a shaft is dug up through the rock over the head and climbed.
    e(f"+0 if player y > {TOP - 30}")
    e("+0 if climb on == 0")
    e("+0 if grounded")
    e("+0 if rock 0 1.5 6")
    e("+0 step top out")
    e("+0 key A up")
    e("+0 key D up")
    e("+0 try player speed < 0.5 within 30")
    e("+0 check anchor")
    fine_shaft(2.65)
    fine_shaft(1.75, rows=1)
    wall_climb(-1)
    e("+0 endif")
    e("+0 endif")
    e("+0 endif")
    e("+0 endif")



def top_wall(s):
    # Hanging on a wall near the top (the last islands reach past it): up the wall with up and
    # the side key held, to the overhang it ends under, then a shaft dug up through the
    # overhang from there and climbed the same way.
    key = "D" if s > 0 else "A"
    other = "A" if s > 0 else "D"
    e(f"+0 if player y > {TOP - 30}")
    e("+0 if climb on == 0")
    e("+0 if not grounded")
    e("+0 check anchor")
    e(f"+0 if rock {s} -1 1")
    e(f"+0 step top wall {'right' if s > 0 else 'left'}")
    e(f"+0 key {other} up")
    e(f"+0 key {key} down")
    e("+0 key W down")
    e("+0 check mark")
    e("+0 try rose 11 within 4s")
    e("+0 try player speed < 0.3 within 1s")
    # the climb tires the body: first aid restores its stamina, and the climb goes on
    for _ in range(4):
        e("+0 check anchor")
        e("+0 if not rock 0 1.5 3.5")
        first_aid()
        # a foothold on the wall stops the climb there: a jump from it goes on up the wall
        e("+0 check mark")
        e("+2 tap Space")
        e("+0 try rose 4 within 2s")
        e("+0 try player speed < 0.3 within 1s")
        e("+0 endif")
    e("+0 check anchor")
    # wider than the shaft over a vein's top, toward the wall: the body hangs on its side
    sides = tuple(s * dx for dx in (0.9, 0.45, 0, -0.45))
    fine_shaft(2.65, sides=sides)
    fine_shaft(1.65, rows=1, sides=sides)
    mapper("shafted")
    for _ in range(4):
        e(f"+0 if player y < {TOP}")
        # standing on the foothold below: the wall's top beside the shaft dug from there (out
        # of the blasts' reach), so that the jump up the wall goes over into the shaft
        e("+0 if grounded")
        e("+0 check anchor")
        e("+0 tap BackQuote")
        e("+10 check panel console open")
        for dy in range(-1, 8):
            e(f"+0 if rock {s} {dy}")
            e(f"+1 type explode {{at:anchor:{s}:{dy}}} {CELL}")
            e("+1 tap Return")
            e("+1 type heal")
            e("+1 tap Return")
            e("+1 check alive")
            e("+0 endif")
        e("+1 tap BackQuote")
        e("+5 check panel console closed")
        e("+0 endif")
        first_aid()
        e("+2 tap Space")
        e(f"+0 try player y > {TOP} within 3s")
        e("+0 endif")
    e("+0 key W up")
    e(f"+0 key {key} up")
    e("+0 endif")
    e("+0 endif")
    e("+0 endif")
    e("+0 endif")


def first_aid():
    # typed into the console, which keeps the keys held as they were
    e("+0 tap BackQuote")
    e("+10 check panel console open")
    e("+0 type heal")
    e("+1 tap Return")
    e("+1 tap BackQuote")
    e("+5 check panel console closed")


def mapper(tag):
    # development only (ASCENT_MAP=1): the rock round the player, logged cell by cell
    if not os.environ.get("ASCENT_MAP"):
        return
    e(f"+0 if player y > {TOP - 30}")
    e("+0 check anchor")
    e(f"+0 step map {tag}")
    e("+0 if player y > 9999")
    e("+0 endif")
    e(f"+0 shot map-{tag}.png")
    for dy in range(24, -5, -1):
        for dx in range(-24, 25):
            e(f"+0 if rock {dx} {dy}")
            e("+0 endif")
    e("+0 endif")


def click_through_story():
    # A story page goes on with a click, its last page closes it.
    for _ in range(12):
        e("+0 if panel story open")
        e("+1 button 0 down")
        e("+1 button 0 up")
        e("+0 try panel story closed within 40")
        e("+0 endif")


PEAK = -205  # what the real run's climb must at least reach short of the top (the arrival: -247.5)
TOP = 251  # the layer's top: the surface breach begins once the player is above it


def breach():
    # Above the layer's top the surface breach plays: a story page, the breach picture that
    # the attack key ends, a second page, then the end lab.
    e("+0 if layer 10")
    e(f"+0 if player peak > {TOP - 20}")
    e("+0 try panel story open within 10s")
    e("+0 endif")
    e("+0 endif")
    e("+0 if panel story open")
    e("+0 step the surface breach")
    e("+0 key W up")
    e("+0 key A up")
    e("+0 key D up")
    e("+30 shot whole-10-breach-note.png")
    click_through_story()
    e("+0 wait panel story closed within 60")
    e("+30 shot whole-10-breach.png")
    for _ in range(30):
        e("+0 if panel story closed")
        e("+1 button 0 down")
        e("+1 button 0 up")
        e("+0 try panel story open within 30")
        e("+0 endif")
    e("+0 wait panel story open within 600")
    e("+30 shot whole-10-lab-note.png")
    click_through_story()
    e("+0 wait layer 11 within 3600")
    e("+0 wait world-ready within 2400")
    e("+0 step the end lab")
    e("+0 check layer 11")
    e("+0 check alive")
    e("+0 check cargo")
    e("+30 shot whole-11-arrival.png")
    e("+0 endif")



# The way up the ascent layer of the whole run's world (its terrain is fixed by the run's seed
# and the layer, whatever the bodies did before): the veins to climb, each from where it is
# grabbed (x) to its top under an island, the shaft dug from there up through the island, and the
# walls climbed between. Each leg is played only where the body stands at its start (within
# a few units), so after a fall the legs it fell back to are played again on the next pass;
# every hold within a leg ends on the game's state.
#   ("vein", y where the leg starts, x of the vein, x it is walked to from, y of its top)
#   ("wall", y where the leg starts, side, x at its foot, y of its top)
ROUTE = (
    ("vein", -247.5, 7.55, 0.0, -135.0),
    ("wall", -114.4, -1, 2.5, -101.6),
    ("vein", -101.6, -28.34, 1.5, 47.0, -16.5, -1),
    ("vein", 61.4, -31.49, -28.0, 139.0),
    ("vein", 148.4, -9.77, -30.5, 176.0),
    ("wall", 193.4, 1, -0.5, 206.4),
    ("vein", 206.4, 28.18, 0.5, 215.0),
)


def walk_to(x, s, near=0.3, tries=8):
    # Along the ground toward x (side s), a hop wherever the body stands stuck (a step up, a
    # gap); each try ends at x or after a second.
    key = "D" if s > 0 else "A"
    other = "A" if s > 0 else "D"
    op, back = (">", "<") if s > 0 else ("<", ">")
    e(f"+0 key {other} up")
    for _ in range(tries):
        e(f"+0 if player x {back} {x - s * near:g}")
        e(f"+0 key {key} down")
        e("+0 check mark")
        e(f"+0 try player x {op} {x - s * near:g} within 1s")
        e(f"+0 if player x {back} {x - s * near:g}")
        e(f"+0 if not moved {'-' if s < 0 else ''}0.3")
        e("+0 tap Space")
        e(f"+0 try player x {op} {x - s * near:g} within 1s")
        e("+0 endif")
        e("+0 endif")
        e("+0 endif")
    e(f"+0 key {key} up")


def route_vein(y0, x, x0, top, leap=None, s_out=1):
    # Walked to from x0, grabbed with up held (a jump toward it where the ground does not reach
    # it), climbed to its top, then up through the island above in a shaft dug cell by cell.
    s = 1 if x > x0 else -1
    key = "D" if s > 0 else "A"
    e(f"+0 step vein {x:g} to {top:g}")
    e("+0 key W up")
    if leap is not None:
        # from the island's edge: a leap toward it with up held, grabbed on the way down
        walk_to(leap, s, near=0.2, tries=20)
        e("+0 try player speed < 0.5 within 1s")
        # ASCENT_MISS=LEG (for trying the recovery): the first pass's leap at that leg is made
        # without up held, so it misses the vein and the body falls off the way.
        e(f"+0 key W {'up' if MISS == (PASS, LEG) else 'down'}")
        e(f"+0 key {key} down")
        e("+0 tap Space")
        e("+0 try climb on == 1 within 3s")
        e(f"+0 key {key} up")
        e("+0 if climb on == 0")
        e("+0 try grounded within 2s")
        e("+0 endif")
    elif abs(x - x0) > 2.5:
        walk_to(x - s * 2.5, s, near=0.3, tries=20)
        # a jump toward it with up held: over a gap or a step on the way, grabbed in the air
        e("+0 try player speed < 0.5 within 1s")
        e("+0 key W down")
        e(f"+0 key {key} down")
        e("+0 tap Space")
        e("+0 try climb on == 1 within 1.5s")
        e(f"+0 key {key} up")
        e("+0 if climb on == 0")
        e("+0 try grounded within 2s")
        e("+0 endif")
    e("+0 key W down")
    e("+0 if climb on == 0")
    walk_to(x, s, near=0.15, tries=6)
    e("+0 endif")
    grab_vein_and_climb(x, y0, top, s_out, key)


def grab_vein_and_climb(x, y0, top, s_out, key=None):
    # Up held at the vein: hops until the body holds it (toward it with KEY when given), then the
    # climb to its top and the shaft out of it.
    e("+0 try climb on == 1 within 1s")
    for _ in range(3):
        e("+0 if climb on == 0")
        if key:
            e(f"+0 key {key} down")
        e("+2 tap Space")
        e("+0 try climb on == 1 within 1s")
        if key:
            e(f"+0 key {key} up")
        e("+0 if climb on == 0")
        e("+0 try grounded within 2s")
        e("+0 endif")
        e("+0 endif")
    e("+0 key A up")
    e("+0 key D up")
    climb_clearing(int((top - y0) / 2) + 10)
    # the shaft as wide as the body's cells: a wider one lets it fall back past the walls
    cells = (math.floor(x - 0.4), math.floor(x + 0.4))
    route_shaft(s_out, sides=(0,) if cells[0] == cells[1] else (-0.4, 0.4), shot_above=TOP - 6 if top > TOP - 40 else None)


def route_vein_midway(y0, x, x0, top, leap=None, s_out=1):
    # A body that fell off the way onto ground beside a vein's span, short of its top: the vein
    # grabbed where it passes, from either side (the body may have landed past it), and
    # climbed on from there as from its start.
    e(f"+0 step vein {x:g} to {top:g} midway")
    e("+0 key W down")
    walk_to(x, 1, near=0.15, tries=6)
    walk_to(x, -1, near=0.15, tries=6)
    # rock between the body and the vein (a shaft's wall it fell beside): blasted, walked on
    for sx in (1, -1):
        for _ in range(3):
            e(f"+0 if player x {'<' if sx > 0 else '>'} {x - sx * 0.6:g}")
            dig(sx * 2.2, 0.3)
            e("+0 endif")
            walk_to(x, sx, near=0.15, tries=2)
    grab_vein_and_climb(x, y0, top, s_out)


def dig_cells(cells):
    # Each cell beside the anchor that holds rock, dug by a range-1 blast typed into the console.
    e("+0 tap BackQuote")
    e("+10 check panel console open")
    for dx, h in cells:
        e(f"+0 if rock {dx:g} {h:g}")
        e(f"+1 type explode {{at:anchor:{dx:g}:{h:g}}} {CELL}")
        e("+1 tap Return")
        e("+0 endif")
    e("+1 type heal")
    e("+1 tap Return")
    e("+1 check alive")
    e("+1 tap BackQuote")
    e("+5 check panel console closed")


def route_shaft(s, sides, rows=44, shot_above=None):
    # At the vein's top under rock: a shaft dug up through the island, as the fine shaft, but
    # its first three rows dug from 2.6 down the vein (the blasts keep clear of the raised
    # arms), and climbed also where an earlier pass dug it already.
    e("+0 if climb on == 1")
    e("+0 check anchor")
    e("+0 if rock 0 0.5 6")
    e(f"+0 step shaft {'right' if s > 0 else 'left'}")
    e("+0 key W down")
    e("+0 key S up")
    fine_shaft(3.6, rows=rows, sides=sides)
    e("+0 key W up")
    e("+0 check mark")
    e("+0 key S down")
    e("+0 try sank 2.6 within 2s")
    e("+0 key S up")
    dig_cells([(dx, h) for h in (0.55, 1.55, 2.55) for dx in sides])
    e("+0 endif")
    e("+0 key W down")
    e("+0 if climb on == 1")
    to_top()
    wall_climb(s, shot_above=shot_above)
    e("+0 endif")
    e("+0 endif")


WIDE = (-0.4, 0.4)  # the climb's way kept clear: the body's own columns


def climb_clearing(tries=60):
    # Up the vein held to its top. Where rock lies over the head on the way (an island's corner
    # beside the vein), the climb holds while its cells are dug, beyond the blasts' reach of the
    # raised arms (a limb a blast touches lets go), and goes on.
    for _ in range(tries):
        e("+0 if climb on == 1")
        e("+0 if climb left > 1.5")
        e("+0 if climb left > 8")
        e("+0 check anchor")
        for dx in WIDE:
            e(f"+0 if rock {dx:g} 4.5 8.5")
            e("+0 key W up")
            # anchored again once the body hangs still: a long frame carries it on up after the
            # key is let go, and a blast placed by where it was would touch the raised arms
            e("+0 try player speed < 0.2 within 1s")
            e("+0 check anchor")
            e("+0 tap BackQuote")
            e("+10 check panel console open")
            for h in (4.5, 5.5, 6.5, 7.5, 8.5):
                e(f"+0 if rock {dx:g} {h:g}")
                e(f"+1 type explode {{at:anchor:{dx:g}:{h:g}}} {CELL}")
                e("+1 tap Return")
                e("+0 endif")
            e("+1 type heal")
            e("+1 tap Return")
            e("+1 tap BackQuote")
            e("+5 check panel console closed")
            e("+0 key W down")
            e("+0 endif")
        e("+0 endif")
        e("+0 try climb left < 1.5 within 0.25s")
        e("+0 endif")
        e("+0 endif")


def route_wall(s, x, top):
    # Walked to its foot, then up the wall beside: the side key and up held, a jump to start;
    # over its top onto it.
    key = "D" if s > 0 else "A"
    other = "A" if s > 0 else "D"
    e(f"+0 step wall {'right' if s > 0 else 'left'} to {top:g}")
    e("+0 key W up")
    walk_to(x, s, near=0.3, tries=3)
    e(f"+0 key {other} up")
    e(f"+0 key {key} down")
    e("+0 key W down")
    e("+0 try player speed < 0.3 within 2s")
    # the body's own column cleared up to the wall's top, where the wall overhangs it
    e("+0 check anchor")
    e("+0 tap BackQuote")
    e("+10 check panel console open")
    e("+0 if player y < 9999")
    e("+0 endif")
    h = 1.6
    while h < 14:
        for dx in (-0.3 * s, 0.3 * s):
            e(f"+0 if rock {dx:g} {h:g}")
            e(f"+1 type explode {{at:anchor:{dx:g}:{h:g}}} {CELL}")
            e("+1 tap Return")
            e("+1 type heal")
            e("+1 tap Return")
            e("+1 check alive")
            e("+0 endif")
        h += 1
    e("+1 tap BackQuote")
    e("+5 check panel console closed")
    e("+2 tap Space")
    e(f"+0 try player y > {top - 0.3:g} within 6s")
    e("+0 try grounded within 3s")
    # a foothold short of the top stops the climb: jumps from it go on up
    for _ in range(3):
        e(f"+0 if player y < {top - 0.3:g}")
        e("+2 tap Space")
        e(f"+0 try player y > {top - 0.3:g} within 3s")
        e("+0 try grounded within 3s")
        e("+0 endif")
    e("+0 key W up")
    e(f"+0 key {key} up")


MIDWAY_REACH = 12  # how far beside a vein a fallen body walks to it

ROUTE_PASSES = 3  # the first, one at once after it, and one after the second round


def route_pass(p):
    global PASS, LEG
    # One pass over the legs; between passes two of the rounds below, so that where a fall left
    # the body off the way, a round that brings it back onto a leg's start goes on along it.
    if True:
        for i, leg in enumerate(ROUTE):
            kind, start_y = leg[0], leg[1]
            e("+0 if layer 10")
            e(f"+0 if player y < {TOP}")
            # (the first leg starts on the layer's floor: a body that fell back may stand in a
            # hollow of it, a little lower)
            e(f"+0 if player y > {start_y - (8 if i == 0 else 4):g}")
            e(f"+0 if player y < {start_y + 6:g}")
            e(f"+0 step leg {i + 1} pass {p + 1}")
            PASS, LEG = p, i + 1
            first_aid()
            if kind == "vein":
                route_vein(*leg[1:])
            else:
                route_wall(*leg[2:])
            e("+0 if player y > 9999")
            e("+0 endif")
            if p == 0 and i == 2:
                # half way up: the climb's screenshot
                e("+0 shot whole-10-ascent.png")
            for _ in range(4):
                e("+0 endif")
            if kind == "vein":
                # Fallen short of the next leg's start, onto ground beside this vein's span (the
                # starts of the legs alone left such a body to the rounds): on up from there.
                e("+0 if layer 10")
                # (from the second pass on also a little below the leg's start: a body that fell
                # from the vein's top straight down past where the leg starts, onto ground under it)
                e(f"+0 if player y > {start_y + (6 if p == 0 else -10):g}")
                # up to a little above its top (under the island there the shaft goes on), short
                # of the next leg's start
                nxt = ROUTE[i + 1][1] - 4 if i + 1 < len(ROUTE) else TOP
                e(f"+0 if player y < {min(leg[4] + 6, nxt):g}")
                # and within a short walk of the vein: one landed farther off, on another island,
                # is left to the rounds, which head for the nearest vein that leads up
                e(f"+0 if player x > {leg[2] - MIDWAY_REACH:g}")
                e(f"+0 if player x < {leg[2] + MIDWAY_REACH:g}")
                e(f"+0 step leg {i + 1} midway pass {p + 1}")
                first_aid()
                route_vein_midway(*leg[1:])
                for _ in range(5):
                    e("+0 endif")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "tests", "app", "whole-run", "ascent-to-end-lab.txt")
    rounds = int(os.environ.get("ASCENT_ROUNDS", "6"))
    e("# The whole run, the ascent: from the arrival at the bottom of the ascent layer up")
    e("# through its floating rock to the surface breach and the end lab. Written by")
    e("# tools/gen_ascent_script.py (the script language has no loops: the climb's rounds")
    e("# are unrolled there); change the generator, not this file.")
    e("+1 step the ascent")
    e("+0 check layer 10")
    e("+0 check climb on == 0")
    bind()
    e("+0 check mark")
    if "route" in VARIANT:
        route_pass(0)
        # At once a second pass: a body that fell from a leg onto an earlier one's start or span
        # goes on from there before the rounds (which may carry it off every leg's reach).
        route_pass(1)
    for r in range(rounds):
        e("+0 if layer 10")
        e("+0 if panel story closed")
        e(f"+0 if player y < {TOP}")
        e(f"+0 step round {r + 1}")
        top_wall(-1)
        top_wall(1)
        top_out()
        e("+0 try player y > 9999 within 1")
        if "low" in VARIANT:
            low_roof()
        for _ in range(30):
            if "low" in VARIANT:
                # a low roof on the way ends the walk: the next round digs up through it
                e("+0 if not ground 0 4 6.2")
                walk_grab()
                e("+0 endif")
                e("+0 if not grounded")
                e("+0 if ground 0 4 6.2")
                walk_grab()
                e("+0 endif")
                e("+0 endif")
            else:
                walk_grab()
        climb()
        if "fine" in VARIANT:
            fine_shaft_from_vein(1)
        if "shaft" in VARIANT:
            shaft(1)
            shaft(-1)
        ramps()
        if "ledge" in VARIANT:
            ledge(1)
            ledge(-1)
        if "shaft" in VARIANT:
            shaft(1, above=3)
            shaft(-1, above=3)
            for up in (5, 7, 9):
                shaft(1, above=up, beside=2)
                shaft(-1, above=up, beside=2)
        if "giveup" in VARIANT:
            give_up()
        e("+0 key D up")
        e("+0 key A up")
        e("+0 endif")
        e("+0 endif")
        e("+0 endif")
        if "route" in VARIANT and r % 2 == 1 and r // 2 + 2 < ROUTE_PASSES:
            route_pass(r // 2 + 2)
        if r == 2 and "route" not in VARIANT:
            e("+0 if layer 10")
            e("+0 shot whole-10-ascent.png")
            e("+0 endif")
    if "route" in VARIANT:
        # At the top: the surface breach has begun (its first page shows). The run goes on
        # from here in the same start (the end lab's script follows this one).
        e("+0 if layer 10")
        e("+0 step the ascent's end")
        e("+0 key W up")
        e("+0 key A up")
        e("+0 key D up")
        e("+0 check alive")
        e("+0 if player y > 9999")
        e("+0 endif")
        e(f"+0 check player peak > {TOP}")
        e("+0 wait panel story open within 30s")
        e("+0 shot whole-10-high.png")
        e("+0 endif")
        with open(out, "w") as f:
            f.write("\n".join(L) + "\n")
        return
    e("+0 if layer 10")
    e("+0 if panel story closed")
    e("+0 step the ascent's end")
    e("+0 key W up")
    e("+0 check alive")
    e("+0 shot whole-10-high.png")
    # Short of the top: how far the climb got (its best, whatever fall followed), and where
    # the body stands now.
    e(f"+0 check player peak > {PEAK}")
    e("+0 if player y > 9999")
    e("+0 endif")
    e("+0 endif")
    e("+0 endif")
    breach()
    e("+10 quit")
    with open(out, "w") as f:
        f.write("\n".join(L) + "\n")


if __name__ == "__main__":
    main()
