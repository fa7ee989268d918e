"""The steps of the tour, in order. Each reads back from the accessibility
tree what a person would see, and every wait has a deadline."""

import json
import os
import re
import subprocess
import time

import screen_reader as sr
from screen_reader import StepFailed, wait_for

# Generous for a sanitized build on a busy machine; a healthy run takes a
# fraction of each.
START_SECONDS = 90
LOGIN_SECONDS = 60
SYNC_SECONDS = 240
UI_SECONDS = 10
QUIT_SECONDS = 2.0
END_SECONDS = 5.0
# A figure of the storage page: "0 B", "12.34 MB".
BYTE_SIZE = r"\d+(\.\d+)? (B|KB|MB|GB|TB)"


def step(title, essential=False):
    def mark(method):
        method.step_title = title
        method.essential = essential
        return method
    return mark


class _Step:
    def __init__(self, method):
        self._method = method
        self.name = method.step_title
        self.essential = method.essential

    def __call__(self):
        return self._method()


def _bytes(figure):
    """The byte count a storage figure ("12.34 MB") stands for."""
    number, unit = figure.split(" ")
    return float(number) * 1000 ** ["B", "KB", "MB", "GB", "TB"].index(unit)


def listing_children(listing):
    """The direct children of a list."""
    return [listing.getChildAtIndex(i) for i in range(listing.childCount)
            if listing.getChildAtIndex(i) is not None and sr.showing(listing.getChildAtIndex(i))]


def _slug(text):
    return re.sub(r"[^a-z0-9]+", "-", text.lower()).strip("-")[:60]


# The peer's generated library: albums of ten songs, artists of ten albums.
SONGS_PER_ALBUM = 10


def song_title(number):
    return f"Song {number:05d}"


def album_title(number):
    return f"Album {number:04d}"


def artist_name(number):
    return f"Artist {number:03d}"


# Settings rows read as what they are: a switch as a check box, a choice as a
# combo box, a row that opens a page as a button, a value shown as text.
SETTING_ROW = ["list item", "push button", "check box", "combo box", "radio button", "label"]


class Tour:
    expected_failures = (StepFailed, AssertionError)

    def __init__(self, session, user, password, songs):
        self.session = session
        self.user = user
        self.password = password
        self.songs = songs
        self.blocked_by = None
        self._failures = 0
        self._app = None
        self._list = None
        self.app_env = {}
        # Seconds a sanitized build spends after main returns (its
        # instrumented globals unregistered as the libraries unload).
        self.exit_allowance = 0.0

    def steps(self):
        methods = [getattr(self, name) for name in dir(type(self)) if hasattr(getattr(type(self), name), "step_title")]
        methods.sort(key=lambda m: m.__func__.__code__.co_firstlineno)
        return [_Step(m) for m in methods]

    # ---- reading

    def app(self):
        if self._app is None:
            self._app = sr.application()
        return self._app

    def find(self, predicate, root=None):
        return sr.find(root or self.app(), predicate)

    def wait_shown(self, what, predicate, timeout=UI_SECONDS, root=None):
        return wait_for(what, lambda: self.find(predicate, root), timeout)

    def window_title(self):
        frame = self.find(lambda n: sr.role(n) == "frame")
        return sr.name(frame) if frame else ""

    def list_rows(self, listing):
        """Titles of the rows of `listing` inside its visible area, top to bottom."""
        x, y, width, height = sr.extents(listing)
        rows = []
        for i in range(listing.childCount):
            row = listing.getChildAtIndex(i)
            if row is None or sr.role(row) != "list item" or not sr.showing(row):
                continue
            rx, ry, rw, rh = sr.extents(row)
            centre = ry + rh // 2
            if rh > 0 and y <= centre < y + height:
                rows.append((ry, sr.name(row)))
        return [title for _, title in sorted(rows)]

    def song_list(self):
        """The song list of the page shown: whatever holds the song rows
        (its hidden footer items may come before them)."""
        def holds_songs(node):
            for i in range(min(node.childCount, 8)):
                child = node.getChildAtIndex(i)
                if child is not None and sr.role(child) == "list item" and sr.name(child).startswith("Song "):
                    return True
            return False
        return self.find(holds_songs)

    # ---- acting as a person

    def click(self, node):
        x, y = sr.centre(node)
        self.session.xdotool("mousemove", str(x), str(y), "click", "1")

    def click_at_rest(self, node):
        """Clicks once the node has stopped moving (panels slide in)."""
        last = [None]

        def resting():
            now = sr.extents(node)
            still = now == last[0] and now[2] > 0
            last[0] = now
            return still
        wait_for("the control to come to rest", resting, UI_SECONDS)
        self.click(node)

    def type_text(self, text):
        self.session.xdotool("type", "--delay", "15", text)

    def keys(self, *chords):
        self.session.xdotool("key", "--delay", "30", *chords)

    def record_failure(self, name, out):
        self._failures += 1
        base = os.path.join(out, f"{self._failures:02d}-{_slug(name)}")
        try:
            self.session.screen_png(base + ".png")
        except Exception as error:
            print(f"no screenshot of '{name}': {error}")
        try:
            app = sr.application()
            if app is not None:
                with open(base + ".tree.txt", "w") as f:
                    sr.dump(app, f)
        except Exception as error:
            print(f"no tree of '{name}': {error}")
        with open(base + ".app-log.txt", "w") as f:
            f.write(self.session.app_log(20000))

    # ---- the tour

    @step("the program starts on the connect page", essential=True)
    def start(self):
        self.session.start_app(self.app_env)
        wait_for("the program on the accessibility bus", self.app, START_SECONDS)
        self.wait_shown("the Subsonic entry of the connect page", sr.named("Subsonic", ["list item"]), START_SECONDS)

    @step("nothing is drawn over the empty connect page")
    def connect_page_clean(self):
        # Xvfb's pointer rests in the middle of the screen, over an entry of
        # the page: its hover shows on the entry and nowhere else. Two points
        # of the empty page, left and right of the centred body, match.
        x, y, width, height = sr.extents(self.find(lambda n: sr.role(n) == "frame"))
        left = (x + width * 16 // 100, y + height * 17 // 100)
        right = (x + width * 86 // 100, left[1])
        colours = {}

        def alike():
            colours["left"], colours["right"] = self.session.pixel(*left), self.session.pixel(*right)
            return colours["left"] == colours["right"]
        try:
            wait_for("the empty page drawn alike on both sides", alike, UI_SECONDS)
        except StepFailed:
            raise StepFailed(f"the page reads {colours['left']} at {left} but {colours['right']} at {right}: "
                             "something is drawn over its empty left")

    @step("Subsonic opens the sign-in form", essential=True)
    def choose_subsonic(self):
        self.click(self.find(sr.named("Subsonic", ["list item"])))
        self.wait_shown("the host address field", sr.named("Host Address", ["text", "entry"]))

    @step("address, user and password are typed into the form", essential=True)
    def fill_form(self):
        host = self.find(sr.named("Host Address", ["text", "entry"]))
        user = self.find(sr.named("Username", ["text", "entry"]))
        password = self.find(lambda n: sr.role(n) == "password text")
        assert password is not None, "no password field in the form"
        for field, value in ((host, self.session.server_url), (user, self.user)):
            self.click(field)
            self.type_text(value)
            wait_for(f"'{value}' in the field '{sr.name(field)}'", lambda f=field, v=value: sr.text_of(f) == v,
                     UI_SECONDS)
        self.click(password)
        self.type_text(self.password)
        wait_for("the typed password in its field",
                 lambda: len(sr.text_of(password)) == len(self.password), UI_SECONDS)

    @step("the password field is named and reads back masked")
    def password_masked(self):
        password = self.find(lambda n: sr.role(n) == "password text")
        assert sr.name(password), "the password field has no name"
        shown = sr.text_of(password)
        assert self.password not in shown, "the password reads back in clear"

    @step("Login signs in and enters the home page", essential=True)
    def log_in(self):
        self.click(self.find(sr.named("Login", ["push button"])))
        self.wait_shown("'Login Success'", sr.named("Login Success"), LOGIN_SECONDS)
        enter = self.wait_shown("'Enter Home Page'", sr.named("Enter Home Page", ["push button"]))
        self.click_at_rest(enter)
        wait_for("the sign-in screens to close",
                 lambda: self.find(sr.named("Enter Home Page")) is None
                 and self.find(sr.named("Host Address")) is None
                 and self.find(sr.named("Subsonic", ["list item"])) is None, LOGIN_SECONDS)

    @step("Songs lists the whole synced library", essential=True)
    def open_songs(self):
        self.click(self.wait_shown("'Songs' in the sidebar", sr.named("Songs", ["list item"])))
        total = f"{self.songs:,}"

        # A page opened while the sync runs reloads when the sync ends.
        def counted():
            play_all = self.play_all()
            text = sr.name(play_all) if play_all else ""
            return total in text or str(self.songs) in text
        wait_for(f"'Play All' counting {self.songs} songs after the sync", counted, SYNC_SECONDS)
        self._list = wait_for("the song list with its first rows", self.song_list, UI_SECONDS)
        rows = self.list_rows(self._list)
        # Newest first: the last song added leads.
        assert rows and rows[0] == song_title(self.songs), \
            f"the list starts at {rows[:1]}, not at {song_title(self.songs)}"

    @step("the song list is a named list")
    def list_named(self):
        listing = self.song_list()
        assert sr.role(listing) == "list", f"the song list is a '{sr.role(listing)}'"
        assert sr.name(listing), "the song list has no name"

    @step("Tab reaches the song list")
    def tab_to_list(self):
        listing = self.song_list()
        self.click(self.find_search_field())
        for _ in range(12):
            self.keys("Tab")
            # The key goes through the X server: the focus moves after it.
            try:
                wait_for("focus", lambda: self.list_has_focus(listing), 0.3)
                return
            except StepFailed:
                continue
        raise StepFailed("12 presses of Tab from the search field never focused the song list")

    @step("Page Down moves the list by a page")
    def page_down(self):
        listing = self._ensure_list_focus()
        before = self.list_rows(listing)
        self.keys("Page_Down")
        moved = wait_for("the rows after Page Down", lambda: self._rows_moved(listing, before), UI_SECONDS)
        assert before[-1] in moved[:2] or moved[0] not in before, \
            f"Page Down showed {moved[0]}..{moved[-1]} after {before[0]}..{before[-1]}"

    @step("End shows the last song at once")
    def end(self):
        listing = self._ensure_list_focus()
        self.keys("End")
        last = song_title(1)
        # At once: without the pages between, which took minutes; the offscreen
        # tests time the jump itself.
        wait_for(f"'{last}' shown after End", lambda: last in self.list_rows(listing), END_SECONDS)

    @step("a new filter shows its results from the top")
    def filter(self):
        field = self.find_search_field()
        self.click(field)
        query = "Song 01"
        self.type_text(query)
        wait_for("the query in the search field", lambda: sr.text_of(field) == query, UI_SECONDS)
        first = song_title(1999)

        def results():
            listing = self.song_list()
            rows = self.list_rows(listing) if listing else []
            return rows if rows and all(title.startswith(query) for title in rows) else None
        rows = wait_for("only matching rows", results, UI_SECONDS)
        assert rows[0] == first, f"the filtered list starts at {rows[0]}, not at its first result {first}"

    @step("a clicked row plays")
    def play(self):
        self._list = self.song_list()
        target = song_title(1999)
        row = self.find(sr.named(target, ["list item"]), self._list)
        assert row is not None, f"no row {target} to play"
        self.click(row)
        wait_for(f"the window titled after {target} and playing",
                 lambda: target in self.window_title() and not self.window_title().startswith("Paused"),
                 UI_SECONDS)
        self.wait_shown("the Pause button", sr.named("Pause", ["push button"]))

    @step("Pause pauses")
    def pause(self):
        self.click(self.wait_shown("the Pause button", sr.named("Pause", ["push button"])))
        wait_for("the window title saying Paused", lambda: self.window_title().startswith("Paused"), UI_SECONDS)
        self.wait_shown("the Play button", sr.named("Play", ["push button"]))

    @step("Next goes to the next song of the list")
    def next_song(self):
        self.click(self.find(sr.named("Next", ["push button"])))
        target = song_title(1998)
        wait_for(f"the window titled after {target}", lambda: self.window_title().endswith(" - " + target),
                 UI_SECONDS)

    @step("the now-playing Lyrics tab shows the song's lyrics")
    def lyrics(self):
        tabs = sr.named("Lyrics", ["page tab", "push button"])
        if self.find(tabs) is None:
            self.click(self.find(sr.named("Now Playing", ["push button"])))
        tab = self.wait_shown("the Lyrics tab", tabs)
        self.click_at_rest(tab)
        line = f"{song_title(1998)} sings its first line"
        self.wait_shown(f"the lyric line '{line}'", lambda n: sr.name(n) == line, 20)

    @step("Albums shows the synced albums and End reaches the last of them")
    def albums(self):
        self._leave_now_playing()
        self.click(self.wait_shown("'Albums' in the sidebar", sr.named("Albums", ["list item"])))
        grid = wait_for("the album grid with its tiles", self._album_grid, UI_SECONDS)
        first = self._album_tiles(grid)[0]
        count = self.songs // SONGS_PER_ALBUM
        # Newest first or oldest first: the other end is the last tile.
        last = album_title(1) if first.startswith(album_title(count)) else album_title(count)
        self._give_focus(grid)
        self.keys("End")
        # The grid reads its albums a page at a time: End follows the pages
        # still to come.
        wait_for(f"'{last}' shown after End",
                 lambda: any(name.startswith(last) for name in self._album_tiles(grid)), UI_SECONDS)

    @step("a letter of the artist index brings the artists under it into view")
    def artist_letter(self):
        self.click(self.wait_shown("'Artists' in the sidebar", sr.named("Artists", ["list item"])))
        listing = wait_for("the artist list with its rows", self._artist_list, UI_SECONDS)
        self._give_focus(listing)
        self.keys("End")
        wait_for("the artist list scrolled off its first artist",
                 lambda: artist_name(1) not in self.list_rows(listing), END_SECONDS)
        index = self.wait_shown("the artist index", sr.named("Alphabet Index", ["list"]))
        # Every generated artist files under "A".
        self.click(self.wait_shown("the letter A of the index", sr.named("A", ["push button"]), root=index))
        wait_for(f"'{artist_name(1)}' in view after A", lambda: artist_name(1) in self.list_rows(listing),
                 UI_SECONDS)

    @step("an artist opens its page and four stars reach the server")
    def artist_rating(self):
        target = artist_name(1)
        self.click(self.wait_shown(f"the row '{target}'", sr.named(target, ["list item"]), root=self._artist_list()))
        stars = self.wait_shown("the artist's fourth star", sr.named("4 stars", ["push button"]))
        self.wait_shown(f"the page of '{target}'", sr.named(target))
        self.click_at_rest(stars)
        wait_for("the rating of 4 on the server",
                 lambda: re.search(r"setRating( \S+)* id=ar1\b( \S+)* rating=4\b|setRating( \S+)* rating=4( \S+)* id=ar1\b",
                                   self.session.server_log()), UI_SECONDS)

    @step("Enter in the sidebar's search box finds a song, and the found row plays")
    def sidebar_search(self):
        box = self.wait_shown("the sidebar's search box", sr.named("Search", ["text", "entry"]))
        self.click(box)
        target = song_title(2999)
        self.type_text(target)
        wait_for("the keyword in the box", lambda: sr.text_of(box) == target, UI_SECONDS)
        self.keys("Return")
        row = self.wait_shown(f"the found row '{target}'", sr.named(target, ["list item"]))
        self.click_at_rest(row)
        wait_for(f"the window titled after {target}", lambda: target in self.window_title(), UI_SECONDS)

    @step("Settings opens from the toolbar; a switch turns by mouse, back by Space, and Back returns")
    def settings_switch(self):
        self._leave_now_playing()
        self.click(self.wait_shown("the toolbar's 'Settings' button", sr.named("Settings", ["push button"])))
        panel = self.wait_shown("the settings page", sr.named("Settings", ["panel"]))
        entry = self._wheel_to("'Personalization' in the settings", sr.named("Personalization", SETTING_ROW), panel)
        self.click(entry)
        row = self.wait_shown("the 'Always Show Title' row", sr.named("Always Show Title", SETTING_ROW))
        switch = self.wait_shown("its switch", sr.named("Always Show Title", ["check box"]), root=row)
        before = sr.checked(switch)
        # A click on the row turns it and leaves the focus there.
        self.click(row)
        wait_for("the switch turned by the mouse", lambda: sr.checked(switch) != before, UI_SECONDS)
        self.keys("space")
        wait_for("the switch turned back by Space", lambda: sr.checked(switch) == before, UI_SECONDS)
        self.click(self.wait_shown("the 'Back' button", sr.named("Back", ["push button"])))
        self.wait_shown("the settings list again", sr.named("Settings", ["panel"]))

    # ---- the settings walk-through, by keyboard; each step starts and ends on
    # the settings list

    @step("Settings by keyboard: a sleep timer is set, kept by No and cancelled by Yes")
    def settings_sleep_timer(self):
        panel = self._settings_root()
        row = self._tab_to("the 'Sleep Timer' row", sr.named("Sleep Timer", SETTING_ROW), panel)
        assert self._timer_status(row) is None, f"a timer runs before one was set: '{self._timer_status(row)}'"
        self.keys("space")
        # The dialog hands the focus to a time of its grid.
        dialog = self._wait_shown_quick("the sleep timer's choices",
                                 sr.named("Please select how long until playback stops", ["dialog"]))
        picked = wait_for("a focused time in the grid",
                          lambda: self._shown(lambda n: sr.focused(n) and sr.role(n) == "list item", dialog), UI_SECONDS)
        self.keys("Return")
        wait_for("the choices to close", lambda: not sr.showing(dialog), UI_SECONDS)
        status = wait_for(f"the row telling the time left after '{sr.name(picked)}'",
                          lambda: self._timer_status(row), UI_SECONDS)

        # The running timer asks first; No keeps it.
        question = self._ask_about_timer(row)
        self._tab_to("the question's 'No'", sr.named("No", ["push button"]), question)
        self.keys("space")
        wait_for("the question to close after No", lambda: not sr.showing(question), UI_SECONDS)
        assert self._timer_status(row) == status, f"No changed the row to '{self._timer_status(row)}'"

        # Yes, the question's first button, cancels it.
        question = self._ask_about_timer(row)
        yes = self._wait_shown_quick("the question's 'Yes'", sr.named("Yes", ["push button"]), root=question)
        wait_for("'Yes' holding the focus", lambda: sr.focused(yes), UI_SECONDS)
        self.keys("Return")
        wait_for("the row without a time left", lambda: self._timer_status(row) is None, UI_SECONDS)

    @step("Settings by keyboard: the theme turns light and back, and the custom background's controls answer")
    def settings_theme(self):
        panel = self._settings_root()
        self._tab_to("the 'Personalization' row", sr.named("Personalization", SETTING_ROW), panel)
        self.keys("space")
        personal = self._wait_shown_quick("the personalization page", sr.named("Personalization", ["panel"]))
        self._tab_to("the 'Theme' row", sr.named("Theme", SETTING_ROW), personal)
        self.keys("space")
        page = self._wait_shown_quick("the theme page", sr.named("Theme", ["panel"]))
        row = self._tab_to("the 'Theme Type' row", sr.named("Theme Type", SETTING_ROW), page)
        background_row = sr.named("Custom Background", SETTING_ROW)
        assert self._choice_value(row) == "Default Theme", f"the theme reads '{self._choice_value(row)}'"
        dark = self._brightness(page)

        # The options in order: Default, Light, Dark, Follow System.
        for moves, theme, custom_background in ((["Down"], "Light Theme", False), (["Up"], "Default Theme", True)):
            self._choose(row, moves)
            wait_for(f"the row showing '{theme}'", lambda t=theme: self._choice_value(row) == t, UI_SECONDS)
            wait_for(f"'Custom Background' {'shown' if custom_background else 'gone'} with {theme}",
                     lambda shown=custom_background: (self._shown(background_row, page) is not None) == shown,
                     UI_SECONDS)
            if theme == "Light Theme":
                wait_for("the page drawn lighter in the light theme", lambda: self._brightness(page) > dark + 40,
                         UI_SECONDS)
        wait_for("the page drawn dark again", lambda: self._brightness(page) < dark + 20, UI_SECONDS)

        self._tab_to("the 'Custom Background' row", background_row, page)
        self.keys("space")
        self._wait_shown_quick("the level of the custom background", sr.named("Blur Level: 0"))
        # Every button is reached by Tab; Reset says so in a toast, Import
        # opens the file picker, which Escape closes, and Save says so too.
        self._tab_to("the 'Reset' button", sr.named("Reset", ["push button"]))
        self.keys("space")
        self._saved_toast("Reset")
        self._tab_to("the 'Import Picture' button", sr.named("Import Picture", ["push button"]))
        self.keys("space")
        picker = self._wait_shown_quick("the file picker", sr.named("Import Picture", ["dialog", "file chooser", "frame"]))
        self.keys("Escape")
        wait_for("the file picker to close", lambda: not sr.showing(picker), UI_SECONDS)
        self._tab_to("the 'Save' button", sr.named("Save", ["push button"]))
        self.keys("space")
        self._saved_toast("Save")

        for title in ("Theme", "Personalization", "Settings"):
            self.keys("alt+Left")
            self._wait_shown_quick(f"the page '{title}' after Alt+Left", sr.named(title, ["panel"]))

    @step("Settings by keyboard: the language turns to each other one live, and back to English")
    def settings_language(self):
        panel = self._settings_root()
        self._tab_to("the 'Help' row", sr.named("Help", SETTING_ROW), panel)
        self.keys("space")
        self._wait_shown_quick("the help page", sr.named("Help", ["panel"]))
        row = self._tab_to("the 'Application Language' row", sr.named("Application Language", SETTING_ROW))
        assert self._choice_value(row) == "Use System Language", f"the language reads '{self._choice_value(row)}'"
        # The options in order: system, English, zh-Hans, zh-Hant, es; the
        # page's title, the row and its value re-text at once.
        table = ((["Down", "Down"], "帮助", "应用语言", "简体中文"),
                 (["Down"], "幫助", "應用語言", "繁體中文"),
                 (["Down"], "Ayuda", "Idioma de la aplicación", "Español"),
                 (["Up", "Up", "Up"], "Help", "Application Language", "English"),
                 (["Up"], "Help", "Application Language", "Use System Language"))
        for moves, title, row_title, value in table:
            self._choose(row, moves)
            wait_for(f"the language row reading '{row_title}: {value}'",
                     lambda r=row_title, v=value: sr.name(row) == r and self._choice_value(row) == v, UI_SECONDS)
            self._wait_shown_quick(f"the page titled '{title}'", sr.named(title, ["panel"]))
        self.keys("alt+Left")
        self._wait_shown_quick("the settings list after Alt+Left", sr.named("Settings", ["panel"]))

    # ---- helpers of the settings walk-through

    def _shown_nodes(self, root=None):
        """The shown nodes below `root` (the application by default), depth
        first, not looking into hidden subtrees (the pages kept alive behind
        the shown one): quick on the big tree of a long session."""
        start = root or self.app()
        stack = [start]
        while stack:
            node = stack.pop()
            try:
                if node is not start and not sr.showing(node):
                    continue
            except Exception:
                continue
            if node is not start:
                yield node
            try:
                children = [node.getChildAtIndex(i) for i in range(node.childCount)]
            except Exception:
                continue
            stack.extend(child for child in reversed(children) if child is not None)

    def _shown(self, predicate, root=None):
        """The first shown node `predicate` finds."""
        return next((node for node in self._shown_nodes(root) if predicate(node)), None)

    def _wait_shown_quick(self, what, predicate, timeout=UI_SECONDS, root=None):
        return wait_for(what, lambda: self._shown(predicate, root), timeout)

    def _saved_toast(self, button):
        """The toast "Save Success" after `button`, seen until it closes by
        itself (so the next one is a new toast)."""
        toast = self._wait_shown_quick(f"the toast 'Save Success' after '{button}'",
                                       sr.named("Save Success", ["alert", "label"]))
        wait_for(f"the toast after '{button}' to close", lambda: not sr.showing(toast), UI_SECONDS)

    def _settings_root(self):
        """The settings list, opened from the toolbar when another page shows."""
        panel = self._shown(sr.named("Settings", ["panel"]))
        if panel is not None:
            return panel
        self._leave_now_playing()
        self.click(self._wait_shown_quick("the toolbar's 'Settings' button", sr.named("Settings", ["push button"])))
        return self._wait_shown_quick("the settings page", sr.named("Settings", ["panel"]))

    def _tab_to(self, what, predicate, root=None, presses=60):
        """Presses Tab until the control `predicate` finds holds the focus,
        and sees it scrolled into view (a row below the fold counts too)."""
        target = wait_for(what, lambda: sr.find(root or self.app(), predicate, visible_only=False), UI_SECONDS)
        return self._tab_to_node(what, target, presses)

    def _tab_to_node(self, what, target, presses=60):
        for _ in range(presses):
            if sr.focused(target):
                break
            self.keys("Tab")
            # The key goes through the X server: the focus moves after it.
            try:
                wait_for("focus", lambda: sr.focused(target), 0.3)
                break
            except StepFailed:
                continue
        else:
            raise StepFailed(f"{presses} presses of Tab never focused {what}")
        wait_for(f"{what} in view once focused", lambda: sr.showing(target), UI_SECONDS)
        return target

    def _choose(self, row, moves):
        """Opens the options of the focused choice row with Space, moves
        through them with the arrow keys and takes one with Return."""
        shown = self._choice_value(row)
        assert shown, f"the row '{sr.name(row)}' shows no value"
        self.keys("space")
        wait_for(f"the options of '{sr.name(row)}'", lambda: self._options_open(shown), UI_SECONDS)
        self.keys(*moves, "Return")
        wait_for(f"the options of '{sr.name(row)}' to close", lambda: not self._options_open(shown), UI_SECONDS)

    def _options_open(self, current):
        """Whether a list of options shows, found by the entry of the current value."""
        return self._shown(sr.named(current, ["list item", "menu item"])) is not None

    @staticmethod
    def _choice_value(row):
        """What a choice row shows as its value: its box's description."""
        box = sr.find(row, lambda n: sr.role(n) == "combo box")
        try:
            # The row is the box; its own description may follow on a line of its own.
            return box.description.split("\n")[0] if box is not None else None
        except Exception:
            return None

    def _timer_status(self, row):
        """The time left the 'Sleep Timer' row shows, or None."""
        node = self._shown(lambda n: sr.name(n).startswith("Remaining "), row)
        return sr.name(node) if node is not None else None

    def _ask_about_timer(self, row):
        self._tab_to_node("the 'Sleep Timer' row", row)
        self.keys("space")
        question = self._wait_shown_quick("the question about the running timer", sr.named("Warning", ["alert", "panel"]))
        self._wait_shown_quick("its text", sr.named("The timer is currently running, do you want to cancel it?"),
                        root=question)
        return question

    def _brightness(self, node):
        """The mean brightness (0..255) of the screen under `node`."""
        data, offset, width, height, stride = self.session._frame()
        x, y, w, h = sr.extents(node)
        total = samples = 0
        for sy in range(max(y, 0), min(y + h, height), 8):
            row = offset + sy * stride
            for sx in range(max(x, 0), min(x + w, width), 8):
                at = row + sx * 4
                total += data[at] + data[at + 1] + data[at + 2]
                samples += 3
        return total / samples if samples else 0

    # ---- the library's settings, the device pages, the song tools and the radio
    # Each step starts from wherever the previous one left the program and ends
    # on the settings list, which it opens from the toolbar when it is not shown.

    @step("the library in use is renamed from the keyboard on its Alias page and back, and lists its line")
    def library_alias_and_lines(self):
        library = self._open_settings_entry("Library", "Subsonic")
        alias = "Tour Library"
        was_paused = self.window_title().startswith("Paused")
        self._click_and_tab_to("the 'Alias' row", sr.named("Alias", SETTING_ROW), library)
        self.keys("Return")
        field = self._focused_field("the alias field", "Alias")
        # The blank in the name is the play key outside a field.
        self.type_text(alias)
        wait_for(f"'{alias}' in the alias field", lambda: sr.text_of(field) == alias, UI_SECONDS)
        self.keys("Return")
        renamed = self.wait_shown(f"the library's page titled '{alias}'", sr.named(alias, ["panel"]))
        self.wait_shown(f"the Alias row reading '{alias}'",
                        lambda n: sr.name(n) == "Alias" and sr.role(n) in SETTING_ROW and n.description == alias,
                        root=renamed)
        assert self.window_title().startswith("Paused") == was_paused, \
            "typing the alias played or paused the song: the hot keys were on while typing"
        # Back to no alias: the page takes the kind's name again.
        self.click(self._scroll_to("the 'Alias' row", sr.named("Alias", SETTING_ROW), renamed))
        field = self._focused_field("the alias field again", "Alias")
        wait_for("the alias in its field", lambda: sr.text_of(field) == alias, UI_SECONDS)
        self.keys("ctrl+a", "BackSpace")
        wait_for("the emptied alias field", lambda: sr.text_of(field) == "", UI_SECONDS)
        self.keys("Return")
        library = self.wait_shown("the library's page titled 'Subsonic' again", sr.named("Subsonic", ["panel"]))
        # The line signed in to, listed on the Server URLs page.
        self.click(self._scroll_to("the 'Server URLs' row", sr.named("Server URLs", SETTING_ROW), library))
        lines = self.wait_shown("the list of the library's lines", sr.named("Connection", ["list"]))
        address = self.session.server_url.rstrip("/")
        self.wait_shown(f"the line {address}", lambda n: sr.role(n) == "list item" and sr.name(n).startswith(address),
                        root=lines)
        self._back_to("Subsonic")
        self._back_to("Settings")

    @step("Storage Management shows its three figures and cleans the metadata from the keyboard")
    def storage_clean(self):
        page = self._open_settings_entry("Storage Management")
        sizes = {}
        for title in ("Audio Files (Cache)", "Metadata", "Other Data"):
            row = self._scroll_to(f"the row '{title}'", sr.named(title, SETTING_ROW), page)
            label = self.wait_shown(f"the size of '{title}'", lambda n: re.fullmatch(BYTE_SIZE, sr.name(n)), root=row)
            sizes[title] = label
        clean = self.wait_shown("the 'Clean Metadata' button", sr.named("Clean Metadata", ["push button"]), root=page)
        before = _bytes(sr.name(sizes["Metadata"]))
        self._click_and_tab_to("the 'Clean Metadata' button", sr.named("Clean Metadata", ["push button"]), page)
        self.keys("space")
        # The page's new scan after the clean measures less (covers in view may come back at once).
        wait_for(f"the metadata measuring less than {before} B after the clean",
                 lambda: _bytes(sr.name(sizes["Metadata"])) < before and sr.is_enabled(clean), UI_SECONDS)
        self._back_to("Settings")

    @step("a proxy address typed on Network Settings is saved by Return, then emptied again")
    def network_address(self):
        page = self._open_settings_entry("Network Settings")
        address = "127.0.0.1:7890"
        # Return on the row moves into its field.
        self._click_and_tab_to("the 'Proxy Address' row", sr.named("Proxy Address", SETTING_ROW), page)
        self.keys("Return")
        field = self._focused_field("the proxy address field", "Proxy Address")
        self.keys("ctrl+a", "BackSpace")
        self.type_text(address)
        wait_for(f"'{address}' in the field", lambda: sr.text_of(field) == address, UI_SECONDS)
        self.keys("Return")
        wait_for(f"'{address}' stored in the settings", lambda: self._stored_proxy_address() == address, UI_SECONDS)
        self.keys("ctrl+a", "BackSpace", "Return")
        wait_for("the proxy address stored empty", lambda: self._stored_proxy_address() == "", UI_SECONDS)
        self._back_to("Settings")

    @step("About shows the version; Help's Shortcuts page, opened from the keyboard, reads each key")
    def about_and_shortcuts(self):
        about = self._open_settings_entry("About")
        version = self.wait_shown("the 'Current Version' row", sr.named("Current Version", SETTING_ROW), root=about)
        self.wait_shown("the version number", lambda n: re.search(r"\d+\.\d+", sr.name(n)), root=version)
        self._back_to("Settings")
        help_page = self._open_settings_entry("Help")
        self._click_and_tab_to("the 'Shortcuts' row", sr.named("Shortcuts", SETTING_ROW), help_page)
        self.keys("Return")
        shortcuts = self.wait_shown("the shortcuts page", sr.named("Shortcuts", ["panel"]))
        row = self.wait_shown("the 'Play/Pause' row", sr.named("Play/Pause", SETTING_ROW), root=shortcuts)
        self.wait_shown("its key 'Space'", sr.named("Space"), root=row)
        self._back_to("Help")
        self._back_to("Settings")

    @step("an artist's menu opens the duplicate songs, a group shows its copies, and the loose songs show")
    def song_tools(self):
        self._leave_now_playing()
        self.click(self._sidebar_entry("Artists"))
        listing = wait_for("the artist list with its rows", self._artist_list, UI_SECONDS)
        target = artist_name(1)
        if self.find(sr.named(target, ["list item"]), listing) is None:
            self._give_focus(listing)
            self.keys("Home")
        self.click(self.wait_shown(f"the row '{target}'", sr.named(target, ["list item"]), root=listing))
        self.wait_shown(f"the page of '{target}'", sr.named(target))
        self._artist_menu_entry("Duplicate Song Detection")
        groups = self.wait_shown("the duplicate groups", sr.named("Duplicate Song Detection", ["list"]))
        # "Song 00002" three times (one a live take, one in lower case), "Song 00003" twice.
        wait_for("the two groups, largest first",
                 lambda: [n.lower() for n in self._rows_named(groups)] == ["song 00002 · 3", "song 00003 · 2"],
                 UI_SECONDS)
        self._give_focus(groups)
        self.keys("Home", "Return")
        copies = self.wait_shown("the copies of 'Song 00002'", sr.named("Details", ["list"]))
        wait_for("three cards of 'Song 00002'",
                 lambda: len([n for n in self._rows_named(copies) if n.lower().startswith("song 00002")]) == 3,
                 UI_SECONDS)
        self._back_to("Duplicate Song Detection", None)
        self._back_to(target, None)
        self._artist_menu_entry("Unorganized Songs Detection")
        loose = self.wait_shown("the loose songs", sr.named("Unorganized Songs Detection", ["list"]))
        expected = [song_title(n) for n in (98, 99, 100)]
        wait_for(f"the cards of {', '.join(expected)}",
                 lambda: sorted(n.split(" - ")[0] for n in self._rows_named(loose)) == expected, UI_SECONDS)
        self._back_to(target, None)
        self._settings_list()

    @step("a Navidrome library added from Library List offers its radio, a station plays, and Subsonic is used again")
    def radio(self):
        # Every look-up skips the hidden pages kept behind the shown one: the
        # tree is big by now.
        quick = self._wait_shown_quick
        address = self.session.start_radio_server()
        self._open_settings_entry_quick("Library List")
        add = quick("the 'Add' button", sr.named("Add", ["push button"]))
        list_add = sr.extents(add)
        self.click(add)
        self.click(quick("the Navidrome entry", sr.named("Navidrome", ["list item"])))
        host = quick("the host address field", sr.named("Host Address", ["text", "entry"]))
        user = quick("the username field", sr.named("Username", ["text", "entry"]))
        password = quick("the password field", lambda n: sr.role(n) == "password text")
        for field, value in ((host, address), (user, self.user), (password, self.password)):
            self.click(field)
            self.type_text(value)
            wait_for(f"the value typed into '{sr.name(field)}'", lambda f=field, v=value: len(sr.text_of(f)) == len(v),
                     UI_SECONDS)
        # The list's own "Add" stays in the tree under the sign-in screens.
        self.click(wait_for("the form's 'Add' button", lambda: [
            n for n in self._shown_all(sr.named("Add", ["push button"])) if sr.extents(n) != list_add][0],
            UI_SECONDS))
        quick("'Login Success'", sr.named("Login Success"), LOGIN_SECONDS)
        self.click_at_rest(quick("'Enter Home Page'", sr.named("Enter Home Page", ["push button"])))
        # The sidebar's entry, not a page's row of the same name: the leftmost.
        radio_entry = wait_for("'Radio' in the sidebar", lambda: min(
            self._shown_all(sr.named("Radio", ["list item"])), key=lambda n: sr.extents(n)[0], default=None),
            LOGIN_SECONDS)
        self.click(radio_entry)
        stations = quick("the station list", sr.named("Radio", ["list"]))
        self.click(quick("the station 'Tour Radio Two'", sr.named("Tour Radio Two", ["list item"]), root=stations))
        frame = self._shown(lambda n: sr.role(n) == "frame")
        wait_for("the window titled after 'Tour Radio Two'", lambda: "Tour Radio Two" in sr.name(frame), UI_SECONDS)
        wait_for("the station's loopback stream asked for",
                 lambda: "GET /radio/two.wav" in self.session.radio_server_log(), UI_SECONDS)
        # Back to the Subsonic library: the Navidrome one stays listed.
        libraries = self._open_settings_entry_quick("Library List")
        subsonic = quick("the Subsonic library", sr.named("Subsonic", SETTING_ROW), root=libraries)
        quick("the Navidrome library in use", sr.named("Navidrome · Using", SETTING_ROW), root=libraries)
        self.click(subsonic)
        page = quick("the Subsonic library's page", sr.named("Subsonic", ["panel"]))
        self.click(self._scroll_to("'Use This Library'", sr.named("Use This Library", SETTING_ROW), page))
        wait_for("the sidebar without 'Radio'", lambda: self._shown(sr.named("Radio", ["list item"])) is None
                 and self._shown(sr.named("Songs", ["list item"])) is not None, LOGIN_SECONDS)
        # The Navidrome library deleted: one library again, as before the step.
        libraries = self._open_settings_entry_quick("Library List")
        quick("the Subsonic library in use", sr.named("Subsonic · Using", SETTING_ROW), root=libraries)
        self.click(quick("the Navidrome library", sr.named("Navidrome", SETTING_ROW), root=libraries))
        page = quick("the Navidrome library's page", sr.named("Navidrome", ["panel"]))
        self.click(self._scroll_to("'Delete Library'", sr.named("Delete Library", SETTING_ROW), page))
        self.click(quick("the deletion's 'Confirm'", sr.named("Confirm", ["push button"])))
        libraries = quick("the library list after the deletion", sr.named("Library List", ["panel"]))
        wait_for("the list without the Navidrome library",
                 lambda: self._shown(sr.named("Navidrome", SETTING_ROW), libraries) is None, UI_SECONDS)
        self.click(quick("the 'Back' button", sr.named("Back", ["push button"])))
        quick("the settings list after Back", sr.named("Settings", ["panel"]))

    # ---- helpers of the steps above

    def _settings_list(self):
        """The settings list, opened from the toolbar when another page is shown."""
        self._leave_now_playing()
        panel = self.find(sr.named("Settings", ["panel"]))
        if panel is None:
            self.click(self.wait_shown("the toolbar's 'Settings' button", sr.named("Settings", ["push button"])))
            panel = self.wait_shown("the settings page", sr.named("Settings", ["panel"]))
        return panel

    def _sidebar_entry(self, title):
        """The sidebar's row `title`, not a page's row of the same name: the leftmost."""
        def leftmost():
            rows = sr.find_all(self.app(), sr.named(title, ["list item"]))
            return min(rows, key=lambda n: sr.extents(n)[0]) if rows else None
        return wait_for(f"'{title}' in the sidebar", leftmost, UI_SECONDS)

    def _scroll_to(self, what, predicate, area, turns=30):
        """Turns the mouse wheel over `area`, either way, until the node
        `predicate` picks lies wholly inside it, clear of the playback controls."""
        x, y = sr.centre(area)
        ax, ay, aw, ah = sr.extents(area)
        self.session.xdotool("mousemove", str(x), str(y))
        controls = self.find(sr.named("Playback Controls", ["panel"]))
        bottom = min(ay + ah, sr.extents(controls)[1]) if controls else ay + ah
        # Rows far outside the view are not in the tree: down first, up once the end is reached.
        direction = "5"

        def first_rows():
            return [(sr.name(n), sr.extents(n)[1]) for n in sr.find_all(area, lambda n: sr.role(n) == "list item")[:3]]
        for _ in range(turns):
            node = self.find(predicate, area)
            button = direction
            if node is not None:
                nx, ny, nw, nh = sr.extents(node)
                if ny < ay:
                    button = "4"
                elif ny + nh + 12 > bottom:
                    button = "5"
                else:
                    return node
            before = first_rows()
            self.session.xdotool("click", button)
            try:
                wait_for("the page to scroll", lambda: first_rows() != before, 0.5)
            except StepFailed:
                if node is None:
                    direction = "4" if direction == "5" else "5"
        raise StepFailed(f"{what}: not scrolled into view by {turns} turns of the wheel")

    def _open_settings_entry(self, entry, title=None):
        """Opens `entry` of the settings list by a click; the page titled `title` (the entry's name by default)."""
        panel = self._settings_list()
        self.click(self._scroll_to(f"'{entry}' in the settings", sr.named(entry, SETTING_ROW), panel))
        title = title or entry
        return self.wait_shown(f"the page '{title}'", sr.named(title, ["panel"]))

    def _back_to(self, title, node_role="panel"):
        """Back from the page shown to the one named `title`."""
        self.click(self.wait_shown("the 'Back' button", sr.named("Back", ["push button"])))
        return self.wait_shown(f"the page '{title}' after Back",
                               sr.named(title, [node_role] if node_role else None))

    def _click_and_tab_to(self, what, predicate, area, presses=30):
        """Tab, from a click on `area`'s top, until the node `predicate` picks
        has the keyboard focus."""
        x, y, width, height = sr.extents(area)
        self.session.xdotool("mousemove", str(x + width // 2), str(y + 8), "click", "1")
        for _ in range(presses):
            node = self.find(predicate, area)
            if node is not None and sr.focused(node):
                return node
            self.keys("Tab")
            try:
                return wait_for(what + " focused", lambda: self._focused_match(predicate, area), 0.3)
            except StepFailed:
                continue
        raise StepFailed(f"{presses} presses of Tab never focused {what}")

    def _focused_match(self, predicate, area):
        node = self.find(predicate, area)
        return node if node is not None and sr.focused(node) else None

    def _focused_field(self, what, field_name):
        field = self.wait_shown(what, sr.named(field_name, ["text", "entry"]))
        wait_for(f"{what} with the keyboard focus", lambda: sr.focused(field), UI_SECONDS)
        return field

    def _stored_proxy_address(self):
        """The proxy address in the settings file ("" when cleared), None
        before one is stored. Sections are JSON texts inside the file's JSON."""
        def look(value):
            if isinstance(value, str) and "proxyAddress" in value:
                try:
                    value = json.loads(value)
                except ValueError:
                    return None
            if isinstance(value, dict):
                if "proxyAddress" in value:
                    return value["proxyAddress"] or ""
                value = list(value.values())
            if isinstance(value, list):
                for item in value:
                    found = look(item)
                    if found is not None:
                        return found
            return None
        for folder, _, files in os.walk(self.session.profile):
            if "settings.json" in files:
                try:
                    with open(os.path.join(folder, "settings.json"), errors="replace") as f:
                        return look(json.load(f))
                except ValueError:
                    # Caught while the file is rewritten.
                    return None
        return None

    def _artist_menu_entry(self, entry):
        self.click_at_rest(self.wait_shown("the artist page's 'More' button", sr.named("More", ["push button"])))
        item = self.wait_shown(f"'{entry}' in the menu", sr.named(entry, ["menu item"]))
        wait_for(f"'{entry}' enabled", lambda: sr.is_enabled(item), UI_SECONDS)
        self.click(item)

    def _open_settings_entry_quick(self, entry):
        """Opens `entry` of the settings list by a click; its page, titled `entry`."""
        panel = self._settings_root()
        self.click(self._scroll_to(f"'{entry}' in the settings", sr.named(entry, SETTING_ROW), panel))
        return self._wait_shown_quick(f"the page '{entry}'", sr.named(entry, ["panel"]))

    def _shown_all(self, predicate, root=None):
        """Every shown node `predicate` finds."""
        return [node for node in self._shown_nodes(root) if predicate(node)]

    def _rows_named(self, listing):
        """Names of the items of `listing`."""
        return [sr.name(n) for n in listing_children(listing) if sr.role(n) == "list item"]


    @step("Quit from the menu ends the process with status 0 within 2 s", essential=True)
    def quit(self):
        # Back to the main window's menu bar: Escape closes the now-playing page.
        menu = self.find(sr.named("Vantelo", ["menu bar", "menu"]), self.find(sr.named("Menu bar", ["menu bar"])))
        assert menu is not None, "no Vantelo menu in the menu bar"
        self.click(menu)
        item = self.wait_shown("'Quit Vantelo' in the menu", sr.named("Quit Vantelo", ["menu item"]))
        self.click(item)
        # The time counts from the program taking the click (its menu closes,
        # or it is gone already), not from a crowded X server passing it on.
        process = self.session.app
        wait_for("the program to take the click on Quit",
                 lambda: process.poll() is not None or not sr.showing(item), UI_SECONDS)
        taken = time.monotonic()
        bound = QUIT_SECONDS + self.exit_allowance
        try:
            status = process.wait(timeout=bound)
        except subprocess.TimeoutExpired:
            raise StepFailed(f"the process still runs {bound} s after taking Quit")
        assert status == 0, f"the process ended with status {status}"
        print(f"quit took {time.monotonic() - taken:.2f} s")

    # ---- helpers of the steps

    def play_all(self):
        return self.find(lambda n: sr.role(n) == "push button" and sr.name(n).startswith("Play All"))

    def find_search_field(self):
        """The page's filter field ("Search Song/Album/Artist"), not the
        sidebar's search box ("Search")."""
        return self.find(lambda n: sr.role(n) in ("text", "entry") and sr.name(n).startswith("Search ")
                         and sr.name(n) != "Search")

    def _leave_now_playing(self):
        """Back to the library pages: Escape closes the now-playing page."""
        lyrics_tab = sr.named("Lyrics", ["page tab", "push button"])
        if self.find(lyrics_tab) is not None:
            self.keys("Escape")
            wait_for("the now-playing page to close after Escape", lambda: self.find(lyrics_tab) is None, UI_SECONDS)

    def _wheel_to(self, what, predicate, area, turns=20):
        """Turns the mouse wheel over `area` until `predicate` is shown."""
        x, y = sr.centre(area)
        ax, ay, aw, ah = sr.extents(area)
        self.session.xdotool("mousemove", str(x), str(y))

        # The page runs on under the playback controls, which cover its foot.
        controls = self.find(sr.named("Playback Controls", ["panel"]))
        bottom = min(ay + ah, sr.extents(controls)[1]) if controls else ay + ah

        def in_view():
            node = self.find(predicate, area)
            if node is None:
                return None
            x, y, width, height = sr.extents(node)
            # Rows past the page's edge still read as showing: the whole row
            # must lie clear of the controls (their seek line sits above them).
            return node if ax <= x and ay <= y and y + height + 12 <= bottom else None
        for _ in range(turns):
            try:
                return wait_for(what, in_view, 0.3)
            except StepFailed:
                self.session.xdotool("click", "5")
        return wait_for(what, in_view, UI_SECONDS)

    def _album_tiles(self, grid):
        """Names of the album tiles of `grid` inside its visible area."""
        x, y, width, height = sr.extents(grid)
        tiles = []
        for node in sr.find_all(grid, lambda n: sr.role(n) == "push button" and sr.name(n).startswith("Album ")):
            tx, ty, tw, th = sr.extents(node)
            if th > 0 and y <= ty + th // 2 < y + height:
                tiles.append((ty, tx, sr.name(node)))
        return [name for _, _, name in sorted(tiles)]

    def _album_grid(self):
        return self.find(lambda n: self._first_children_named(n, "push button", "Album "))

    def _artist_list(self):
        return self.find(lambda n: self._first_children_named(n, "list item", "Artist "))

    @staticmethod
    def _first_children_named(node, child_role, prefix):
        """Whether `node` is a list whose first children are `child_role`s
        named `prefix`... (after its header and footer items): cheap enough to
        ask of every node of the tree."""
        if sr.role(node) != "list":
            return False
        for i in range(min(node.childCount, 6)):
            child = node.getChildAtIndex(i)
            if child is not None and sr.role(child) == child_role and sr.name(child).startswith(prefix):
                return True
        return False

    def _give_focus(self, listing):
        """The keyboard focus on `listing`, as a screen reader gives it."""
        if not self.list_has_focus(listing):
            listing.queryComponent().grabFocus()
            wait_for("the list to take the focus", lambda: self.list_has_focus(listing), UI_SECONDS)

    def list_has_focus(self, listing):
        if sr.focused(listing):
            return True
        for i in range(listing.childCount):
            child = listing.getChildAtIndex(i)
            if child is not None and sr.focused(child):
                return True
        return False

    def _ensure_list_focus(self):
        """The song list with the keyboard focus: a row clicked would play,
        so the list takes it as a screen reader gives it (Tab has a step of
        its own)."""
        listing = self.song_list()
        assert listing is not None, "no song list"
        self._list = listing
        if not self.list_has_focus(listing):
            listing.queryComponent().grabFocus()
            wait_for("the song list to take the focus", lambda: self.list_has_focus(listing), UI_SECONDS)
        return listing

    def _rows_moved(self, listing, before):
        now = self.list_rows(listing)
        return now if now and now != before else None
