"""The web game in real headless Chromium at a phone's size, played by touch.

Runs against a built site (FH_WEB_SITE, default build-web/site, made by
web/build) served on 127.0.0.1, and the desktop binary (FH_BINARY, default
build/app/fernhollow) for the driver scripts' headless output.

    /usr/bin/python3 -m unittest discover -s tests/web -v
"""
import base64
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time
import unittest
import zlib

from browser import PHONE, ROOT, Phone, Server

SITE = os.environ.get("FH_WEB_SITE", os.path.join(ROOT, "build-web", "site"))
BINARY = os.environ.get("FH_BINARY", os.path.join(ROOT, "build", "app", "fernhollow"))
LOBBY = ("inGameUiManager.winlosepanellobby", "inGameUiManager.closeTie")
MAX_REPLAY_LINK_DATA = 1 << 18  # the page's bound on a replay link's data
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

    def skip_ad_break(self):
        """Skips the interstitial a control's ad break shows, once an ad is loaded."""
        self.p.frames(2)
        self.skip_ads()

    def pref(self, key):
        return self.p.value("pref " + key) if self.p.run("pref " + key)[0].find(" = ") > 0 else None

    def coins_shown(self):
        """The coin display's text, as drawn (a JSON string)."""
        return self.p.value("get totalCoins.CoinCounter").strip('"')

    def in_main_scene(self, what="the main scene"):
        """Waits for the main scene and its first frames: the scene is loaded at
        the end of a frame and its notices (the first run's welcome) are shown
        at its start in the next, so a look in between finds the bare menu."""
        until(lambda: self.p.run("scene") == ["scene 1"], 60, what)
        self.p.frames(3)

    def to_menu(self, url):
        """Opens the game and passes the first-run notices to the main menu."""
        self.p.open(url)
        self.in_main_scene()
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
            # The sight magnifies: a touch's pixel turns the view by about
            # three of its pixels, so the aim comes within two of them.
            if abs(dx) < 2 and abs(dy) < 2:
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


def link_data(raw):
    """A replay link's data: `raw` deflated, in base64url."""
    pack = zlib.compressobj(9, zlib.DEFLATED, -15)
    return base64.urlsafe_b64encode(pack.compress(raw) + pack.flush()).decode().rstrip("=")


class PageSite:
    """The site the game's page links lead to, on 127.0.0.1: a plain page at
    every address, and the addresses asked for."""

    def __enter__(self):
        site = self

        class Answer(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                site.asked.append(self.path)
                body = b"<!doctype html><link rel=icon href=data:,><title>page</title>"
                self.send_response(200)
                self.send_header("Content-Type", "text/html")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.asked = []
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Answer)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        return self

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()


class InjectedSite:
    """The site with `head` put into its page before the page's script, served
    on an address of its own (another origin: its own storage)."""

    def __init__(self, head):
        self.head = head

    def __enter__(self):
        self.folder = tempfile.mkdtemp(prefix="fh-site-")
        for name in os.listdir(SITE):
            if name != "index.html":
                os.symlink(os.path.join(SITE, name), os.path.join(self.folder, name))
        with open(os.path.join(SITE, "index.html")) as f:
            page = f.read().replace("<script", self.head + "\n<script", 1)
        with open(os.path.join(self.folder, "index.html"), "w") as f:
            f.write(page)
        self.server = Server(self.folder)
        self.url = self.server.url
        return self

    def __exit__(self, *exc):
        self.server.stop()
        shutil.rmtree(self.folder, ignore_errors=True)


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

    def test_the_name_is_typed_by_touch(self):
        p = self.phone()
        g = Game(p)
        g.to_menu(self.url())
        g.tap("inGameUiManager.profile")
        box = until(lambda: g.where("NameTransfer.inputFeild"), 20, "the name box")
        # The tap brings up the browser's own text prompt (the phone's keyboard).
        p.touch("touchStart", [(0, (box["x"], box["y"]))])
        p.touch("touchEnd", [])
        alert = until(lambda: self.alert(p), 20, "the text prompt")
        alert.send_keys("Zoë")
        alert.accept()
        g.tap("NameTransfer.StoreName")
        self.assertEqual(g.pref("PlayerName"), '"Zoë"')
        self.no_console_errors(p)

    @staticmethod
    def alert(p):
        try:
            a = p.driver.switch_to.alert
            a.text  # raises while there is none
            return a
        except Exception:
            return None

    # ---- saves ---------------------------------------------------------------
    def store_problems(self, phone):
        return [l for l in phone.logs() if "Preferences store" in l]

    def bet(self, g):
        """Takes the 500 stake through the bet panel; the balance after it."""
        g.tap("inGameUiManager.MultiClick")
        g.tap("inGameUiManager.play")
        g.tap("Betscenario.firstBet")
        g.tap("Betscenario.Betplay")
        return int(g.pref("PlayerPoints"))

    def test_a_reload_keeps_the_coins(self):
        p = self.phone()
        g = Game(p)
        g.to_menu(self.url())
        self.assertEqual(self.bet(g), 1500)
        time.sleep(1.0)  # a save every quarter of a second at the most
        g.to_menu(self.url())
        self.assertEqual(g.pref("PlayerPoints"), "1500")
        self.assertEqual(g.coins_shown(), "1500", "the coin display after the reload")
        self.assertEqual(self.store_problems(p), [])
        self.no_console_errors(p)

    def test_a_killed_browser_leaves_a_store_that_opens_with_a_whole_ledger(self):
        profile = tempfile.mkdtemp(prefix="fh-chromium-")
        try:
            p = self.phone(profile)
            g = Game(p)
            g.to_menu(self.url())
            self.assertEqual(self.bet(g), 1500)
            # Mid-duel, once the page has saved the stake (a few times a second
            # at the most): the browser dies, no page gets to finish anything.
            until(lambda: not p.js("return fernhollow.saving();"), 5, "the stake to be saved")
            self.phones.remove(p)
            p.kill()
            q = self.phone(profile)
            g = Game(q)
            g.to_menu(self.url())
            self.assertEqual(self.store_problems(q), [], "the store opens as it is")
            # The stake left the balance once, and nothing else moved.
            self.assertEqual(g.pref("PlayerPoints"), "1500")
            self.assertEqual(g.pref("Diamond"), "15")
            self.assertEqual(g.coins_shown(), "1500")
        finally:
            shutil.rmtree(profile, ignore_errors=True)

    def test_a_second_tab_waits_until_the_first_is_closed(self):
        p = self.phone()
        g = Game(p)
        g.to_menu(self.url())
        first = p.driver.current_window_handle
        p.driver.switch_to.new_window("tab")
        p.landscape()
        p.open(self.url(), ready=False)
        until(lambda: p.js("return document.getElementById('elsewhere').classList.contains('shown');"), 20,
              "the second tab to say the game is open elsewhere")
        time.sleep(1)
        self.assertFalse(p.js("return typeof Module._fh_driver_line === 'function';"), "no second game runs")
        p.driver.switch_to.window(first)
        p.driver.close()
        p.driver.switch_to.window([h for h in p.driver.window_handles][0])
        p.landscape()
        p.wait_ready()
        until(lambda: p.run("scene") == ["scene 1"], 60, "the game in the second tab")
        self.assertEqual(g.pref("PlayerPoints"), "2000")

    # ---- the browser's storage failing ---------------------------------------------
    # Faults go into the browser's IndexedDB before the page's script runs.
    FAIL_OPENS = """(() => {
      let n = %d; const open = IDBFactory.prototype.open;
      IDBFactory.prototype.open = function (name, version) {
        if (n-- > 0) %s;
        return open.apply(this, arguments);
      };
    })();"""
    THROW = "throw new DOMException('injected fault', 'UnknownError')"
    # An open at an older version than the store's fails through the request's error.
    OLDER = "return open.call(this, name, 1)"
    FAIL_READS = """(() => {
      let n = %d; const transaction = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = function (stores, mode) {
        const tx = transaction.apply(this, arguments);
        if ((mode || 'readonly') === 'readonly' && n-- > 0) tx.abort();
        return tx;
      };
    })();"""
    FAIL_FOR = """(() => {
      const end = Date.now() + %d, open = IDBFactory.prototype.open;
      IDBFactory.prototype.open = function () {
        if (Date.now() < end) throw new DOMException('injected fault', 'UnknownError');
        return open.apply(this, arguments);
      };
    })();"""

    # While window.fhStorageFull is set, every write fails as on a full disk.
    STORAGE_FULL = """(() => {
      const transaction = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = function (stores, mode) {
        const tx = transaction.apply(this, arguments);
        if (window.fhStorageFull && mode === 'readwrite') {
          Object.defineProperty(tx, 'error', { value: new DOMException('injected fault', 'QuotaExceededError') });
          tx.commit = () => {};
          queueMicrotask(() => { try { tx.abort(); } catch (e) {} });
        }
        return tx;
      };
    })();"""

    def saved(self, p):
        p.frames(3)
        until(lambda: not p.js("return fernhollow.saving();"), 10, "the store to be saved")

    def notice_shown(self, g):
        return g.where("SaveNotice.banner") is not None

    def a_stored_game(self, p, g, coins=9000, gems=77):
        g.to_menu(self.url())
        p.run(f"setpref PlayerPoints {coins}")
        p.run(f"setpref Diamond {gems}")
        self.saved(p)

    def balances(self, g):
        return g.pref("PlayerPoints"), g.pref("Diamond")

    def test_a_store_that_cannot_be_read_at_first_opens_as_it_is_and_is_never_replaced(self):
        cases = [("the first two opens throw", self.FAIL_OPENS % (2, self.THROW)),
                 ("the first two opens fail", self.FAIL_OPENS % (2, self.OLDER)),
                 ("the first two reads fail", self.FAIL_READS % 2)]
        for name, fault in cases:
            with self.subTest(fault=name):
                p = self.phone()
                g = Game(p)
                self.a_stored_game(p, g)
                fault_id = p.inject(fault)
                g.to_menu(self.url())
                self.assertEqual(self.balances(g), ("9000", "77"))
                self.assertFalse(self.notice_shown(g))
                p.run("setpref PlayerName \"after\"")
                self.saved(p)
                p.uninject(fault_id)
                g.to_menu(self.url())
                self.assertEqual(self.balances(g), ("9000", "77"))
                self.assertEqual(g.pref("PlayerName"), '"after"')
                self.no_console_errors(p)
                self.phones.remove(p)
                p.close()

    def test_a_store_unreadable_for_long_plays_on_unsaved_and_the_save_stays(self):
        p = self.phone()
        g = Game(p)
        self.a_stored_game(p, g)
        fault_id = p.inject(self.FAIL_FOR % 6000)
        g.to_menu(self.url())
        until(lambda: self.notice_shown(g), 10, "the notice that progress is not being saved")
        self.assertEqual(self.balances(g), ("2000", "15"), "a game in memory only")
        self.assertEqual(self.bet(g), 1500, "the game plays on")
        # The store can be read again: it holds a game, which this visit leaves as it is.
        until(lambda: any("it opens on the next visit" in l for l in p.logs()), 20, "the store to be read again")
        p.run("setpref PlayerPoints 1")
        p.frames(10)
        self.assertTrue(self.notice_shown(g))
        self.assertEqual(p.js("return fernhollow.saves;"), 0, "nothing written")
        p.uninject(fault_id)
        g.to_menu(self.url())
        self.assertEqual(self.balances(g), ("9000", "77"))
        self.assertFalse(self.notice_shown(g))

    def test_blocked_storage_says_progress_is_not_saved_and_the_game_plays(self):
        p = self.phone()
        g = Game(p)
        p.inject(self.FAIL_FOR % 10 ** 9)
        g.to_menu(self.url())
        until(lambda: self.notice_shown(g), 10, "the notice that progress is not being saved")
        self.assertEqual(self.bet(g), 1500, "the game plays on")
        self.assertTrue(self.notice_shown(g))
        self.assertEqual(p.js("return fernhollow.saves;"), 0)
        self.assertIn("could not be read", p.js("return fernhollow.storeProblem;"))
        self.no_console_errors(p)

    def origin(self):
        return self.server.url.rstrip("/")

    def test_cleared_site_storage_is_noticed_and_the_whole_store_written_back(self):
        p = self.phone()
        g = Game(p)
        self.a_stored_game(p, g)
        saves = p.js("return fernhollow.saves;")
        p.cdp("Storage.clearDataForOrigin", {"origin": self.origin(), "storageTypes": "indexeddb"})
        until(lambda: any("cannot keep the game" in l for l in p.logs()), 10, "the page to notice")
        until(lambda: p.js("return fernhollow.saves;") > saves and not p.js("return fernhollow.storeProblem;"), 20,
              "the store to be written back")
        # The game hears of the write at its next frame.
        until(lambda: not self.notice_shown(g), 5, "the notice to go once the store is written")
        p.run("setpref PlayerName \"later\"")
        self.saved(p)
        g.to_menu(self.url())
        self.assertEqual(self.balances(g), ("9000", "77"))
        self.assertEqual(g.pref("PlayerName"), '"later"')
        self.no_console_errors(p)

    def test_a_full_storage_is_retried_with_the_notice_shown_until_a_write_succeeds(self):
        p = self.phone()
        g = Game(p)
        self.a_stored_game(p, g)
        p.inject(self.STORAGE_FULL)
        g.to_menu(self.url())
        p.js("window.fhStorageFull = true;")
        p.run("setpref PlayerPoints 4321")
        until(lambda: self.notice_shown(g), 10, "the notice that progress is not being saved")
        self.assertIn("QuotaExceededError", p.js("return fernhollow.storeProblem;"))
        time.sleep(1.5)
        self.assertTrue(self.notice_shown(g), "shown while the writes fail")
        p.js("window.fhStorageFull = false;")
        until(lambda: not self.notice_shown(g), 20, "a write to succeed")
        g.to_menu(self.url())
        self.assertEqual(self.balances(g), ("4321", "77"))
        self.no_console_errors(p)

    def test_a_reload_right_after_a_change_keeps_it(self):
        p = self.phone()
        g = Game(p)
        g.to_menu(self.url())
        kept = []
        # (what the change is, a script that makes it and reloads; None: a bet by touch)
        cases = [("a write", "fernhollow.run('setpref Diamond %d'); location.reload();"),
                 ("a write while one is saved", "fernhollow.run('setpref Diamond 1'); requestAnimationFrame(() => {"
                  " fernhollow.run('setpref Diamond %d'); location.reload(); });"),
                 ("a bet", None)] * 2
        for i, (name, script) in enumerate(cases):
            gems = 100 + i
            p.js("window.fhOld = true;")  # until the page is replaced
            if script:
                p.js(script % gems)
            else:
                g.tap("inGameUiManager.MultiClick")
                g.tap("inGameUiManager.play")
                g.tap("Betscenario.firstBet")
                coins = int(g.pref("PlayerPoints"))
                r = g.where("Betscenario.Betplay")
                p.touch("touchStart", [(0, (r["x"], r["y"]))])
                p.frames(2)
                p.touch("touchEnd", [])
                until(lambda: int(g.pref("PlayerPoints")) == coins - 500, 5, "the stake")
                p.js("location.reload();")
            until(lambda: p.js("return !window.fhOld && !!window.fernhollow;"), 30, "the reloaded page")
            p.wait_ready()
            until(lambda: p.run("scene") == ["scene 1"], 60, "the main scene")
            after = g.pref("Diamond") if script else g.pref("PlayerPoints")
            kept.append(after == (str(gems) if script else str(coins - 500)))
            with self.subTest(change=name, trial=i):
                self.assertTrue(kept[-1], after)
            if not script:
                g.to_menu(self.url())
        self.assertEqual(kept, [True] * 6)
        self.no_console_errors(p)

    def test_without_web_locks_a_second_tab_waits_until_the_first_is_closed(self):
        # As on plain http at a network address: the page finds no Web Locks.
        with InjectedSite("<script>delete Navigator.prototype.locks;</script>") as site:
            p = self.phone()
            url = site.url + "index.html?driver&scene=1"
            # Two tabs opened at once: one plays, the other waits.
            for _ in range(2):
                p.cdp("Target.createTarget", {"url": url})
            until(lambda: len(p.driver.window_handles) == 3, 20, "two tabs")
            tabs = p.driver.window_handles[1:]
            runs = "return typeof Module === 'object' && typeof Module._fh_driver_line === 'function';"
            waits = "return document.getElementById('elsewhere').classList.contains('shown');"

            def state(tab):
                p.driver.switch_to.window(tab)
                return "runs" if p.js(runs) else "waits" if p.js(waits) else None
            until(lambda: all(state(t) for t in tabs), 30, "each tab to play or wait")
            time.sleep(2)
            states = [state(t) for t in tabs]
            self.assertEqual(sorted(states), ["runs", "waits"])
            first, second = (tabs[0], tabs[1]) if states[0] == "runs" else (tabs[1], tabs[0])
            p.driver.switch_to.window(first)
            self.assertEqual(p.js("return navigator.locks;"), None)
            p.run("frames 30")  # a new player's first frames give the starting balances
            p.run("setpref Diamond 99")
            p.run("frames 2")
            until(lambda: not p.js("return fernhollow.saving();"), 10, "the gems to be saved")
            p.driver.close()
            p.driver.switch_to.window(second)
            until(lambda: p.js(runs), 20, "the second tab to start")
            p.wait_ready()
            self.assertEqual(p.run("pref Diamond"), ["pref Diamond = 99"])

    def test_without_web_locks_a_tab_whose_lease_was_taken_stops_writing_and_reloads_once_it_is_free(self):
        # As a frozen background tab whose renewals stopped finds on waking: another copy holds the store.
        with InjectedSite("<script>delete Navigator.prototype.locks;</script>") as site:
            p = self.phone()
            p.open(site.url + "index.html?driver&scene=1")
            p.run("frames 30")
            p.run("setpref Diamond 50")
            p.run("frames 2")
            until(lambda: not p.js("return fernhollow.saving();"), 10, "the gems to be saved")
            self.assertTrue(p.driver.execute_async_script("""
              const done = arguments[arguments.length - 1];
              const open = indexedDB.open('/save', 21);
              open.onsuccess = () => {
                const tx = open.result.transaction(['FILE_DATA'], 'readwrite');
                tx.objectStore('FILE_DATA').put({ owner: 'another tab', until: Date.now() + 4000 }, 'fernhollow-lease');
                tx.oncomplete = () => { open.result.close(); done(true); };
                tx.onabort = () => done(false);
              };
              open.onerror = () => done(false);"""))
            waits = "return document.getElementById('elsewhere').classList.contains('shown');"
            until(lambda: p.js(waits), 10, "the tab to see the store taken")
            p.js("window.fhOld = true;")
            saves = p.js("return fernhollow.saves;")
            p.run("setpref Diamond 60")
            p.run("frames 2")
            time.sleep(0.5)
            self.assertEqual(p.js("return fernhollow.saves;"), saves, "nothing written over the other copy's store")
            until(lambda: p.js("return !window.fhOld && !!window.fernhollow;"), 20, "the reload once the lease is free")
            p.wait_ready()
            self.assertEqual(p.run("pref Diamond"), ["pref Diamond = 50"])

    def test_a_page_that_names_a_store_file_refuses_it_or_says_where_it_is(self):
        p = self.phone()
        failed = "return document.getElementById('failed').classList.contains('shown') ? " \
                 "document.getElementById('failed-why').textContent : null;"
        # (address, refused)
        cases = [("?prefs=/save/prefs.sqlite3", True), ("?prefs=/tmp/other.sqlite3", True),
                 ("?driver&prefs=/save/prefs.sqlite3", True), ("?driver&prefs=/tmp/../save/x.sqlite3", True),
                 ("?driver&prefs=/tmp/driven.sqlite3", False)]
        for query, refused in cases:
            with self.subTest(address=query):
                p.open(self.url(query), ready=False)
                if refused:
                    why = until(lambda: p.js(failed), 20, "the refusal")
                    self.assertIn("?prefs=", why)
                    time.sleep(1)
                    self.assertFalse(p.js("return typeof Module === 'object' && !!Module.asm;"), "no game runs")
                else:
                    p.wait_ready()
                    self.assertEqual(p.run("scene"), ["scene 0"])
                    until(lambda: any("kept in this page's memory only" in l for l in p.logs()), 10, "the note")

    def test_a_driver_line_past_the_bound_is_refused_as_a_script_line_and_the_game_goes_on(self):
        lines = ["x" * (2 << 20), "x" * ((2 << 20) + 1), "pref PlayerPoints"]
        with tempfile.TemporaryDirectory() as folder:
            with open(folder + "/long.txt", "w") as f:
                f.write("\n".join(lines) + "\n")
            headless = subprocess.run([BINARY, "--headless", "--prefs", folder + "/prefs.db", "--scene", "1",
                                       "--script", folder + "/long.txt"], capture_output=True, text=True,
                                      timeout=600).stdout.splitlines()
        self.assertIn("error: a line longer than 2097152 bytes is skipped", headless)
        p = self.phone()
        g = Game(p)
        for query in ("?driver&scene=1&prefs=/tmp/long.sqlite3", ""):
            with self.subTest(page="driven" if query else "played"):
                if query:
                    p.open(self.url(query))
                    page = []
                    for line in lines:
                        page += p.run(line)
                    self.assertEqual(page, headless)
                else:
                    g.to_menu(self.url())
                    self.assertEqual(p.js("return fernhollow.run('x'.repeat((2 << 20) + 1));"), [headless[1]])
                    self.assertEqual(p.js("return fernhollow.run('x'.repeat(8 << 20));"), [headless[1]])
                    t0 = p.run("time")
                    p.frames(10)
                    self.assertNotEqual(p.run("time"), t0, "the frames go on")
                    g.tap("inGameUiManager.MultiClick")
                    self.no_console_errors(p)

    # ---- screens, background, sound ---------------------------------------------
    def test_portrait_shows_turn_your_phone_and_back_the_game_runs_on(self):
        p = self.phone()
        g = Game(p)
        g.to_menu(self.url())
        turn_shown = "return getComputedStyle(document.getElementById('turn')).display !== 'none';"
        self.assertFalse(p.js(turn_shown))
        p.portrait()
        until(lambda: p.js(turn_shown), 10, "the turn-your-phone screen")
        t0 = p.run("time")
        time.sleep(0.5)
        self.assertEqual(p.run("time"), t0, "the game stands still in portrait")
        p.landscape()
        until(lambda: not p.js(turn_shown), 10, "the game again")
        p.frames(10)
        self.assertNotEqual(p.run("time"), t0, "the game runs again")
        self.assertEqual(p.js("return [canvas.width, canvas.height];"), [int(PHONE[0] * 2), int(PHONE[1] * 2)])
        g.tap("inGameUiManager.MultiClick")
        self.no_console_errors(p)

    def test_a_hidden_page_pauses_the_duel_and_its_sound(self):
        p = self.phone()
        g = Game(p)
        g.to_menu(self.url())
        state = "return Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none';"
        p.run("setpref OnlyFirstTime 1")
        p.run("setpref FirstGame 1")
        g.start_duel()
        self.assertTrue(p.js("return fernhollow.soundStarted;"), "sound started at the first tap")
        until(lambda: p.js(state) == "running", 10, "the sound to play")
        g.tap("UiManager_GamePlay.AimButton")
        until(lambda: p.run("timescale") == ["timescale 1"] and g.reachable("inGameUiManager.PauseButton"), 30,
              "the duel to run")
        game = p.driver.current_window_handle
        p.driver.switch_to.new_window("tab")
        p.driver.get("about:blank")
        time.sleep(0.5)
        p.driver.switch_to.window(game)
        # Back on the game's tab: while it was hidden the duel paused and the sound stopped.
        until(lambda: p.run("timescale") == ["timescale 0"], 10, "the duel to pause")
        until(lambda: g.where("inGameUiManager.RESUMEButton"), 10, "the pause panel")
        until(lambda: p.js("return document.visibilityState;") == "visible", 10, "the page to show again")
        until(lambda: p.js("return fernhollow.sound.join(' ');") == "stopped playing", 10,
              "the sound to stop while hidden and play again")
        self.assertEqual(p.js(state), "running")
        time.sleep(0.5)
        self.assertEqual(p.run("timescale"), ["timescale 0"], "still paused, as the player left it")
        g.skip_ads()
        g.tap("inGameUiManager.RESUMEButton")
        until(lambda: p.run("timescale") == ["timescale 1"], 10, "the duel to go on")
        self.no_console_errors(p)

    def test_a_page_link_opens_its_address_in_a_new_tab_and_only_web_addresses(self):
        p = self.phone()
        g = Game(p)
        g.to_menu(self.url())
        game = p.driver.current_window_handle
        g.tap("inGameUiManager.SettingMain")
        g.skip_ad_break()
        with PageSite() as site:
            # (site address, the address of the tab the PRIVACY control opens; None: none opens)
            cases = [(site.url + "policy", site.url + "policy/?page_id=1101"),
                     ("javascript:document.title='opened'//", None),
                     ("data:text/html,opened", None)]
            for address, opened in cases:
                with self.subTest(address=address):
                    p.run("set inGameUiManager.siteAddress " + json.dumps(address))
                    # The tap as a finger makes it; the tab opens with the release's
                    # frame, and the game's page is then hidden behind it.
                    r = g.where("inGameUiManager.privacyweb")
                    p.touch("touchStart", [(0, (r["x"], r["y"]))])
                    p.frames(2)
                    p.touch("touchEnd", [])
                    if opened:
                        until(lambda: len(p.driver.window_handles) == 2, 20, "a new tab")
                        p.driver.switch_to.window([h for h in p.driver.window_handles if h != game][0])
                        until(lambda: p.driver.current_url == opened, 20, "the tab at " + opened)
                        self.assertIsNone(p.js("return window.opener;"), "the game's page is not its opener")
                        p.driver.close()
                        p.driver.switch_to.window(game)
                        until(lambda: p.js("return document.visibilityState;") == "visible", 10, "the game again")
                    else:
                        p.frames(10)
                        self.assertEqual(p.driver.window_handles, [game], "nothing opened")
                        self.assertNotEqual(p.driver.title, "opened")
                        until(lambda: any("page: not opened, not a web address: " + address in l for l in p.logs()),
                              10, "the refusal in the log")
            self.assertEqual(site.asked, ["/policy/?page_id=1101"])
        self.no_console_errors(p)

    # ---- installed, offline -------------------------------------------------------
    def test_offline_the_installed_game_starts(self):
        p = self.phone()
        g = Game(p)
        g.to_menu(self.url())
        p.driver.set_script_timeout(60)
        self.assertTrue(p.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "navigator.serviceWorker.ready.then(() => { if (navigator.serviceWorker.controller) done(true);"
            " else navigator.serviceWorker.addEventListener('controllerchange', () => done(true)); });"))
        manifest = p.js("return fetch('manifest.webmanifest').then(r => r.json());")
        self.assertEqual(manifest["orientation"], "landscape")
        self.assertTrue(manifest["theme_color"] and manifest["name"] == "Fernhollow")
        self.server.stop()
        try:
            p.cdp("Network.enable")
            p.cdp("Network.emulateNetworkConditions",
                  {"offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
            g.to_menu(self.url())
            self.assertEqual(g.pref("PlayerPoints"), "2000")
            self.no_console_errors(p)
        finally:
            self.server.start()

    def test_a_new_build_replaces_the_cached_one_on_the_next_visit(self):
        p = self.phone()
        g = Game(p)
        g.to_menu(self.url())
        p.driver.execute_async_script("const done = arguments[arguments.length - 1];"
                                      "navigator.serviceWorker.ready.then(() => done(true));")
        newer = tempfile.mkdtemp(prefix="fh-site-")
        try:
            shutil.copytree(SITE, newer, dirs_exist_ok=True)
            with open(os.path.join(newer, "index.html")) as f:
                page = f.read().replace("<title>", '<meta name="fh-build" content="newer">\n<title>')
            with open(os.path.join(newer, "index.html"), "w") as f:
                f.write(page)
            with open(os.path.join(newer, "sw.js")) as f:
                worker = f.read().replace("const VERSION = '", "const VERSION = 'newer-")
            with open(os.path.join(newer, "sw.js"), "w") as f:
                f.write(worker)
            self.server.stop()
            self.server.site = newer
            self.server.start()
            newer_page = "return !!document.querySelector('meta[name=fh-build]');"
            g.to_menu(self.url())  # this visit finds the new build and installs it
            until(lambda: p.js("return caches.keys().then(k => k.some(n => n.startsWith('fernhollow-newer-')) && "
                               "k.filter(n => n.startsWith('fernhollow-')).length === 1);"), 60,
                  "the new build to replace the old cache")
            g.to_menu(self.url())
            self.assertTrue(p.js(newer_page), "the visit after plays the new build")
        finally:
            self.server.stop()
            self.server.site = SITE
            self.server.start()
            shutil.rmtree(newer, ignore_errors=True)

    # ---- the driver in the page -------------------------------------------------------
    def test_the_driver_scripts_print_in_the_page_what_they_print_headless(self):
        self.assertTrue(os.access(BINARY, os.X_OK), "no desktop binary at " + BINARY)
        p = self.phone()
        scripts = os.path.join(ROOT, "tests", "scripts")
        names = sorted(n for n in os.listdir(scripts) if n.endswith(".txt"))
        self.assertGreater(len(names), 5)
        for name in names:
            path = os.path.join(scripts, name)
            with open(path) as f:
                lines = f.read().split("\n")
            args = lines[0][3:].split() if lines[0].startswith("#! ") else \
                ["--scene", "1", "--seed", "11"] if name == "duel.txt" else ["--scene", "1"]
            with tempfile.TemporaryDirectory() as folder:
                headless = subprocess.run([BINARY, "--headless", "--prefs", folder + "/prefs.db", *args,
                                           "--script", path], capture_output=True, text=True, timeout=600).stdout
            query = "&".join(["driver", "prefs=/tmp/driven.sqlite3"] +
                             [f"{args[i][2:]}={args[i + 1]}" for i in range(0, len(args), 2)])
            p.open(self.url("?" + query))
            page = []
            for line in lines:
                page += p.run(line)
            self.assertEqual(page, headless.splitlines(), name + " in the page")
        self.no_console_errors(p)


    def test_a_replay_recorded_in_the_page_verifies_on_the_desktop_and_the_desktops_in_the_page(self):
        # The two builds' math libraries differ; they were found to compute
        # the same floats, so a replay of either plays the same in the other.
        self.assertTrue(os.access(BINARY, os.X_OK), "no desktop binary at " + BINARY)
        script = os.path.join(ROOT, "tests", "scripts", "duel.txt")
        p = self.phone()
        p.open(self.url("?driver&prefs=/tmp/driven.sqlite3&scene=1&seed=7&record=/tmp/run.fhr"))
        with open(script) as f:
            for line in f.read().split("\n"):
                p.run(line)
        with tempfile.TemporaryDirectory() as folder:
            def verify(path):
                r = subprocess.run([BINARY, "--headless", "--replay", path, "--verify"], capture_output=True,
                                   text=True, timeout=600)
                return r.returncode, r.stdout
            page = os.path.join(folder, "page.fhr")
            with open(page, "wb") as f:
                f.write(base64.b64decode(p.js("return fernhollow.replay();")))
            subprocess.run([BINARY, "--headless", "--scene", "1", "--seed", "7", "--prefs", folder + "/prefs.db",
                            "--script", script, "--record", folder + "/desktop.fhr"], capture_output=True, timeout=600)
            desktop = verify(folder + "/desktop.fhr")
            self.assertEqual(desktop[0], 0, desktop[1])
            self.assertTrue(desktop[1].startswith("replay: verified: win "), desktop[1])
            self.assertEqual(verify(page), desktop)
            # The other way: the bot's duels, recorded on the desktop, checked in the page.
            bot = subprocess.run([BINARY, "--headless", "--bot", "20", "--seed", "9", "--prefs", folder + "/bot.db",
                                  "--record", folder + "/duels"], capture_output=True, text=True, timeout=600)
            self.assertEqual(bot.returncode, 0, bot.stdout)
            duels = sorted(os.listdir(folder + "/duels"))
            self.assertEqual(len(duels), 20)
            for name in duels:
                path = os.path.join(folder, "duels", name)
                with open(path, "rb") as f:
                    line = p.js("return fernhollow.verifyReplay(arguments[0]);", base64.b64encode(f.read()).decode())
                self.assertEqual(line + "\n", verify(path)[1], name)
                self.assertTrue(line.startswith("replay: verified: "), name + ": " + line)
        self.no_console_errors(p)

    # ---- the page as a phone app ----------------------------------------------------
    def test_quitting_or_logging_out_ends_on_a_screen_that_says_so_and_plays_again(self):
        shown = "return getComputedStyle(document.getElementById('ended')).display !== 'none';"
        said = "return document.getElementById('ended').innerText;"
        for leave, words, first_run in (("inGameUiManager.QuitGame", "You left Fernhollow.", False),
                                        ("inGameUiManager.logoutGame", "You logged out of Fernhollow.", True)):
            with self.subTest(leave):
                p = self.phone()
                g = Game(p)
                g.to_menu(self.url())
                g.tap("inGameUiManager.BackBtn")
                g.skip_ads()
                g.tap(leave)
                until(lambda: p.js(shown), 20, "the ended screen")
                self.assertIn(words, p.js(said))
                # PLAY AGAIN, a thumb's size, starts the game again once the last write is stored.
                until(lambda: not p.js("return document.getElementById('again').disabled;"), 20, "the last write")
                r = p.js("const r = document.getElementById('again').getBoundingClientRect();"
                         "return {x: r.x + r.width / 2, y: r.y + r.height / 2, w: r.width, h: r.height};")
                self.assertGreaterEqual(min(r["w"], r["h"]), 44, "a touch target")
                p.tap(r["x"], r["y"])
                p.wait_ready()
                g.in_main_scene("the main scene again")
                until(lambda: g.reachable("GameManager.okbutton") or g.reachable("inGameUiManager.MultiClick"), 20,
                      "the menu")
                self.assertEqual(g.reachable("GameManager.okbutton"), first_run,
                                 "a log-out starts a first run; a quit keeps the game")
                self.no_console_errors(p)

    def test_play_again_after_a_log_out_waits_until_the_erased_store_is_written(self):
        ended = "return [document.getElementById('again').textContent, document.getElementById('again').disabled," \
                " document.getElementById('ended-why').textContent];"
        p = self.phone()
        g = Game(p)
        self.a_stored_game(p, g)
        p.inject(self.STORAGE_FULL)
        g.to_menu(self.url())
        g.tap("inGameUiManager.BackBtn")
        g.skip_ads()
        p.js("window.fhStorageFull = true;")
        g.tap("inGameUiManager.logoutGame")
        until(lambda: p.js(ended)[0] == "PLAY AGAIN UNSAVED", 20, "the ended screen to say the store refuses the write")
        self.assertIn("could not be erased", p.js(ended)[2])
        self.assertIn("QuotaExceededError", p.js(ended)[2])
        p.js("window.fhStorageFull = false;")
        until(lambda: p.js(ended)[0] == "PLAY AGAIN", 20, "the erased store to be written")
        self.assertEqual(p.js(ended)[1:], [False, "The progress on this device is erased."])
        r = p.js("const r = document.getElementById('again').getBoundingClientRect();"
                 "return {x: r.x + r.width / 2, y: r.y + r.height / 2};")
        p.tap(r["x"], r["y"])
        p.wait_ready()
        g.in_main_scene("the main scene again")
        until(lambda: g.reachable("GameManager.okbutton"), 20, "the first run's notice of an erased game")
        self.assertNotEqual(g.pref("PlayerPoints"), "9000")

    def test_the_pages_own_pause_shows_the_pause_panel_and_no_ad(self):
        for leave in ("tab", "portrait"):
            with self.subTest(leave):
                p = self.phone()
                g = Game(p)
                g.to_menu(self.url())
                p.run("setpref OnlyFirstTime 1")
                p.run("setpref FirstGame 1")
                g.start_duel()
                g.tap("UiManager_GamePlay.AimButton")
                until(lambda: p.run("timescale") == ["timescale 1"] and g.reachable("inGameUiManager.PauseButton"),
                      30, "the duel to run")
                if leave == "tab":
                    game = p.driver.current_window_handle
                    p.driver.switch_to.new_window("tab")
                    p.driver.get("about:blank")
                    time.sleep(0.5)
                    p.driver.switch_to.window(game)
                else:
                    p.portrait()
                    p.frames(5)
                    p.landscape()
                until(lambda: p.run("timescale") == ["timescale 0"], 10, "the duel to pause")
                until(lambda: g.reachable("inGameUiManager.RESUMEButton"), 10, "the pause panel, on top")
                self.assertEqual(p.run("ad"), ["ad none"], "no ad break on the way back")
                g.tap("inGameUiManager.RESUMEButton")
                until(lambda: p.run("timescale") == ["timescale 1"], 10, "the duel to go on")
                self.no_console_errors(p)

    def test_the_turn_your_phone_icon_is_whole_in_its_box(self):
        p = self.phone()
        p.open(self.url(), ready=False)
        p.portrait()
        # Every stroke of the icon, its width included, lies inside the picture's box.
        box = p.js("const svg = document.querySelector('#turn svg'); const g = svg.querySelector('g');"
                   "const b = g.getBBox(), v = svg.viewBox.baseVal, w = parseFloat(g.getAttribute('stroke-width')) / 2;"
                   "return [b.x - w - v.x, b.y - w - v.y, v.x + v.width - (b.x + b.width + w),"
                   " v.y + v.height - (b.y + b.height + w)];")
        for side, room in zip(("left", "top", "right", "bottom"), box):
            self.assertGreaterEqual(room, 0, side + " of the icon cut")

    def test_a_touch_on_a_sliders_knob_at_its_end_takes_it(self):
        p = self.phone()
        g = Game(p)
        g.to_menu(self.url())
        g.tap("inGameUiManager.SettingMain")
        g.skip_ad_break()
        slider = "UiManager_GamePlay.MasterSlider"
        until(lambda: g.where(slider), 10, "the master volume slider")
        p.run("slide UiManager_GamePlay.ChangeMastersound 1000")  # to its right end
        p.frames(3)
        top = float(p.value("get " + slider))
        r = g.where(slider)
        y, h = (r["y0"] + r["y1"]) / 2, r["y1"] - r["y0"]
        # The knob at the right end reaches half the track's height past it.
        p.touch("touchStart", [(0, (r["x1"] + h * 0.35, y))])
        p.frames(2)
        p.touch("touchMove", [(0, ((r["x0"] + r["x1"]) / 2, y))])
        p.frames(2)
        p.touch("touchEnd", [])
        p.frames(2)
        self.assertAlmostEqual(float(p.value("get " + slider)), top / 2, delta=top * 0.1)
        self.no_console_errors(p)

    # ---- replay links ----------------------------------------------------------
    def replay_state(self, p):
        return p.js("return window.fernhollow && fernhollow.watched;")

    def open_link(self, p, data):
        # Another address first: a fragment alone would not load the page again.
        p.open("about:blank", ready=False)
        p.open(self.url("#replay=" + data), ready=False)

    def play_a_duel(self, p, g):
        g.to_menu(self.url("?record=/run.fhr"))
        p.run("setpref OnlyFirstTime 1")
        p.run("setpref FirstGame 1")
        g.start_duel()
        g.tap("UiManager_GamePlay.AimButton")
        until(lambda: p.value("get playerController.isFPS") == "true", 20, "the sight")
        p.frames(20)
        for tag in ("Watermelon", "Chalk", "FireStick"):
            g.shoot(tag)
        until(lambda: any(g.reachable(h) for h in LOBBY), 180, "the verdict")
        player, ai = int(g.pref("Playerscore")), int(g.pref("AIscore"))
        return ("win" if player > ai else "loss" if player < ai else "tie"), player, ai

    def test_a_shared_duel_plays_again_from_its_link_to_the_same_verdict_and_the_save_stays(self):
        p = self.phone()
        g = Game(p)
        p.cdp("Browser.grantPermissions", {"origin": self.server.url.rstrip("/"),
                                           "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        verdict, player, ai = self.play_a_duel(p, g)
        coins = g.pref("PlayerPoints")
        g.tap("Share.replay")
        link = until(lambda: p.js("return fernhollow.sharedLink;"), 30, "the link")
        self.assertTrue(link.startswith(self.url("#replay=")), link)
        self.assertLess(len(link), MAX_REPLAY_LINK_DATA)
        copied = p.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "navigator.clipboard.readText().then(done, (e) => done('refused: ' + e));")
        self.assertEqual(copied, link, "the link is on the clipboard")
        self.saved(p)
        self.no_console_errors(p)

        # A fresh tab, beside the game, which keeps its save and its lock.
        first = p.driver.current_window_handle
        p.driver.switch_to.new_window("tab")
        p.landscape()
        p.open(link, ready=False)
        until(lambda: (self.replay_state(p) or {}).get("state") not in (None, "playing"), 600, "the replay's end")
        self.assertEqual(self.replay_state(p), {"state": "ended", "line": f"replay: verified: {verdict} {player} to {ai}"})
        self.assertTrue(p.js("return document.getElementById('replay').classList.contains('shown');"))
        self.no_console_errors(p)

        # The game's tab closed, PLAY FERNHOLLOW opens the player's own game, its coins as they were.
        p.driver.switch_to.window(first)
        p.driver.close()
        p.driver.switch_to.window(p.driver.window_handles[0])
        p.landscape()
        r = p.js("return document.getElementById('replay-play').getBoundingClientRect().toJSON();")
        p.tap(r["x"] + r["width"] / 2, r["y"] + r["height"] / 2)
        p.wait_ready()
        until(lambda: p.run("scene") == ["scene 1"], 60, "the normal game")
        self.assertEqual(p.js("return location.hash;"), "")
        self.assertEqual(g.pref("PlayerPoints"), coins, "the player's coins after watching the replay")

    def test_a_broken_or_hostile_link_says_so_and_offers_the_game(self):
        zeros = zlib.compressobj(9, zlib.DEFLATED, -15)
        bomb = zeros.compress(bytes(4 << 20)) + zeros.flush()
        whole = link_data(b"FHRP\x01" + bytes(range(256)) * 20)
        cases = [
            ("not base64", "not*a*link!"),
            ("empty", ""),
            ("cut", whole[: len(whole) // 2]),
            ("not a replay", link_data(b"hello, world " * 100)),
            ("a replay cut", link_data(b"FHRP\x01\x05")),
            ("unpacks past the bound", base64.urlsafe_b64encode(bomb).decode().rstrip("=")),
            ("longer than a link", "A" * (MAX_REPLAY_LINK_DATA + 4)),
        ]
        p = self.phone()
        g = Game(p)
        for name, data in cases:
            with self.subTest(name):
                self.open_link(p, data)
                state = until(lambda: (self.replay_state(p) or {}).get("state") not in (None, "playing")
                              and self.replay_state(p), 120, "the refusal")
                self.assertEqual(state["state"], "refused")
                self.assertTrue(state["line"], "a line that says why")
                self.assertTrue(p.js("return document.getElementById('replay').classList.contains('shown');"))
        # PLAY FERNHOLLOW: the normal game.
        r = p.js("return document.getElementById('replay-play').getBoundingClientRect().toJSON();")
        p.tap(r["x"] + r["width"] / 2, r["y"] + r["height"] / 2)
        p.wait_ready()
        until(lambda: p.run("scene") == ["scene 1"], 60, "the normal game")
        self.assertIsNone(self.replay_state(p))


if __name__ == "__main__":
    unittest.main()
