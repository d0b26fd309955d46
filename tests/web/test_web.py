"""The web game in real headless Chromium at a phone's size, played by touch.

Runs against a built site (FH_WEB_SITE, default build-web/site, made by
web/build) served on 127.0.0.1, and the desktop binary (FH_BINARY, default
build/app/fernhollow) for the driver scripts' headless output.

    /usr/bin/python3 -m unittest discover -s tests/web -v
"""
import os
import shutil
import subprocess
import tempfile
import time
import unittest

from browser import PHONE, ROOT, Phone, Server

SITE = os.environ.get("FH_WEB_SITE", os.path.join(ROOT, "build-web", "site"))
BINARY = os.environ.get("FH_BINARY", os.path.join(ROOT, "build", "app", "fernhollow"))
LOBBY = ("inGameUiManager.winlosepanellobby", "inGameUiManager.closeTie")
REMATCH = ("inGameUiManager.WinRematch", "inGameUiManager.winlosepanelRematch")


def until(check, seconds, what):
    """The first true value of check() within `seconds`."""
    end = time.time() + seconds
    while True:
        value = check()
        if value:
            return value
        if time.time() > end:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.1)


class Game:
    """A player's hands on the page: taps where the controls are drawn."""

    def __init__(self, phone):
        self.p = phone

    def where(self, what):
        return self.p.js("return fernhollow.where(arguments[0]);", what)

    def reachable(self, handler):
        return self.p.js("return fernhollow.reachable(arguments[0]);", handler)

    def tap(self, handler, seconds=30):
        until(lambda: self.reachable(handler), seconds, handler + " to be shown")
        r = self.where(handler)
        self.p.tap(r["x"], r["y"])

    def ad_showing(self):
        return self.p.run("ad") != ["ad none"]

    def skip_ads(self):
        while self.ad_showing():
            r = self.where("ad.skip")
            self.p.tap(r["x"], r["y"])
            self.p.frames(2)

    def pref(self, key):
        return self.p.value("pref " + key) if self.p.run("pref " + key)[0].find(" = ") > 0 else None

    def coins_shown(self):
        """The coin display's text, as drawn (a JSON string)."""
        return self.p.value("get totalCoins.CoinCounter").strip('"')

    def to_menu(self, url):
        """Opens the game and passes the first-run notices to the main menu."""
        self.p.open(url)
        until(lambda: self.p.run("scene") == ["scene 1"], 60, "the main scene")
        for notice in ("GameManager.okbutton", "inGameUiManager.privacybutton"):
            if until(lambda: self.reachable(notice) or self.reachable("inGameUiManager.MultiClick"), 20,
                     "the menu") and self.reachable(notice):
                self.tap(notice)
                self.p.frames(2)
        until(lambda: self.reachable("inGameUiManager.MultiClick"), 20, "the main menu")

    def start_duel(self, door="Betscenario.firstBet", difficulty="inGameUiManager.Easy"):
        self.tap("inGameUiManager.MultiClick")
        self.tap("inGameUiManager.play")
        self.tap(door)
        self.tap("Betscenario.Betplay")
        # Matching, the versus screen, the duel view; an interstitial on the way.
        until(lambda: self.skip_ads() or self.reachable(difficulty), 60, "the difficulty choice")
        self.tap(difficulty)
        self.p.frames(2)
        self.skip_ads()

    def aim_at(self, tag, finger, start):
        """Drags one finger on the 3D view until the weapon points at the
        shown object tagged `tag`; the finger stays down. Its last position."""
        x, y = start
        self.p.touch("touchStart", [(finger, (x, y))])
        self.p.frames(2)
        for _ in range(20):
            aim, target = self.where("aim:" + tag), self.where("tag:" + tag)
            assert aim and target, f"aim {aim}, {tag} {target}"
            dx, dy = target["x"] - aim["x"], target["y"] - aim["y"]
            if abs(dx) < 1 and abs(dy) < 1:
                return x, y
            x, y = x + dx * 0.6, y + dy * 0.6
            self.p.touch("touchMove", [(finger, (x, y))])
            self.p.frames(3)
        raise AssertionError("the drag never brought " + tag + " under the aim")

    def shoot(self, tag):
        """One shot at `tag`: one finger aims by dragging, another holds FIRE
        while the first keeps the view, then both lift."""
        fire = "weaponSystem.onShootButton_Click"
        until(lambda: self.reachable(fire) and self.p.run("timescale") == ["timescale 1"], 60, "the fire button")
        x, y = self.aim_at(tag, 1, (PHONE[0] * 0.3, PHONE[1] * 0.7))
        aimed = self.where("aim:" + tag)
        view = self.p.screenshot()
        f = self.where(fire)
        before = self.p.value("get weaponSystem.bulletLefts_Megazine")
        self.p.touch("touchStart", [(1, (x, y)), (2, (f["x"], f["y"]))])
        self.p.frames(3)
        self.p.touch("touchMove", [(1, (x + 0.5, y)), (2, (f["x"], f["y"]))])
        self.p.frames(2)
        self.p.touch("touchEnd", [(1, (x + 0.5, y))])
        self.p.frames(2)
        self.p.touch("touchEnd", [])
        self.p.frames(2)
        assert self.p.value("get weaponSystem.bulletLefts_Megazine") != before, "FIRE did not fire"
        return aimed, view


class WebGame(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.exists(os.path.join(SITE, "fernhollow.wasm")):
            raise unittest.SkipTest("no web build at " + SITE + " (web/build makes it)")
        cls.server = Server(SITE)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def setUp(self):
        self.phones = []

    def tearDown(self):
        for p in self.phones:
            p.close()

    def phone(self, profile=None):
        p = Phone(profile)
        self.phones.append(p)
        return p

    def url(self, query=""):
        return self.server.url + "index.html" + query

    def no_console_errors(self, phone):
        # The game's own log lines are the game's business (it logs some
        # events at error level on purpose); anything else is a fault.
        errors = [l for l in phone.errors() if '"log error: ' not in l]
        self.assertEqual(errors, [], "console errors")

    def test_the_page_loads_and_shows_the_main_menu(self):
        p = self.phone()
        g = Game(p)
        g.to_menu(self.url())
        self.no_console_errors(p)
        # Pixels: the DUEL button is drawn where its control is.
        shot = p.screenshot()
        r = g.where("inGameUiManager.MultiClick")
        s = PHONE[2]
        inside = {shot.at(x * s, y * s) for x in range(int(r["x0"]) + 2, int(r["x1"]) - 2)
                  for y in range(int(r["y0"]) + 2, int(r["y1"]) - 2)}
        self.assertGreaterEqual(len(inside), 3, "a button face with a label")
        self.assertEqual(p.js("return [canvas.width, canvas.height];"), [int(PHONE[0] * 2), int(PHONE[1] * 2)],
                         "the canvas at the capped pixel ratio")
        self.assertEqual(g.coins_shown(), g.pref("PlayerPoints"))

    def test_a_whole_duel_by_touch(self):
        p = self.phone()
        g = Game(p)
        g.to_menu(self.url())
        # The aim tutorial and the first-duel cutscene belong to a first duel;
        # this is a later one, as a returning player plays it.
        p.run("setpref OnlyFirstTime 1")
        p.run("setpref FirstGame 1")
        start = int(g.pref("PlayerPoints"))
        g.start_duel()
        self.assertEqual(int(g.pref("PlayerPoints")), start - 500, "the stake is taken")
        self.assertEqual(g.pref("PlayerDifficulty"), '"Easy"')
        third = p.screenshot()
        g.tap("UiManager_GamePlay.AimButton")
        until(lambda: p.value("get playerController.isFPS") == "true", 20, "the sight")
        p.frames(20)
        # Pixels: the sight replaced the third-person view in the middle of the screen.
        sight = p.screenshot()
        s = PHONE[2]
        aim = g.where("aim")
        changed = sum(third.at(aim["x"] * s + dx, aim["y"] * s + dy) != sight.at(aim["x"] * s + dx, aim["y"] * s + dy)
                      for dx in range(-40, 41, 8) for dy in range(-40, 41, 8))
        self.assertGreater(changed, 60, "the first-person sight is drawn")

        for tag in ("Watermelon", "Chalk", "FireStick"):
            aimed, view = g.shoot(tag)
            if tag == "Watermelon":
                # Pixels: where the whole melon sat in the sight, after the
                # break (and its slow motion) something else is drawn.
                until(lambda: int(p.value("get LevelManager.Points_Player")) >= 100, 30, "the melon to break")
                until(lambda: p.run("timescale") == ["timescale 1"], 60, "the slow motion to end")
                p.frames(10)
                after = p.screenshot()
                patch = [(aimed["x"] * s + dx, aimed["y"] * s + dy) for dx in range(-12, 13, 3) for dy in range(-12, 13, 3)]
                gone = sum(view.at(x, y) != after.at(x, y) for x, y in patch)
                self.assertGreater(gone, len(patch) // 3, "the broken melon is drawn, not the whole one")
        until(lambda: p.value("get LevelManager.player_Turn") == "false", 60, "the opponent's turn")
        # The opponent plays its turn, then the verdict and its screen.
        until(lambda: any(g.reachable(h) for h in LOBBY), 120, "the verdict")
        player, ai = int(g.pref("Playerscore")), int(g.pref("AIscore"))
        shots = [l for l in p.logs() if '"log info: ' in l]
        self.assertGreaterEqual(player, 1100, "three shots, three breaks; the log:\n" + "\n".join(shots))
        paid = start - 500 + (1000 if player > ai else 0)
        self.assertEqual(int(g.pref("PlayerPoints")), paid)
        # A new match reloads the range onto the bet panel, under the balances.
        g.tap(until(lambda: next((h for h in REMATCH if g.reachable(h)), None), 30, "the rematch control"))
        until(lambda: g.reachable("Betscenario.firstBet"), 60, "the bet panel")
        self.assertEqual(g.coins_shown(), str(paid), "the payout in the coin display")
        self.no_console_errors(p)


if __name__ == "__main__":
    unittest.main()
