"""The page in a real browser, as a person uses it: files dropped or picked,
what the page shows read back from it, and every file it saves compared
byte for byte with what the tool writes.

    python3 browser_test.py --site DIR --pluconv PATH --make-source PATH
        --examples DIR --goldens DIR --work DIR --chromium PATH
        --chromedriver PATH [unittest arguments]

It serves the page's folder on 127.0.0.1 and drives headless Chromium
with Selenium. Each state it looks at is kept as a screenshot in
WORK/screenshots. Without Selenium it reports itself skipped (exit 77).
"""

import argparse
import base64
import functools
import http.server
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

try:
    from selenium import webdriver
    from selenium.common.exceptions import TimeoutException
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support.ui import Select, WebDriverWait
except ImportError:
    print("skipped: no Selenium for this Python (Debian package python3-selenium)")
    raise SystemExit(77)

ARGS = argparse.Namespace()
TIMEOUT = 60  # seconds for one step; generous for a slow shared machine

# Lines that each give the conversions something to say.
PROBLEM_LINES = [
    b"12,4600000000042,1,9.99,2,5,0,0,0,250,1,0,1,Apples",
    b"13,46000000000A2,1,9.99,2,5,0,0,0,250,1,0,1,Pears",
    b"14,4600000000059,1,19.99,2,5,0,0,0,250,1,0,1",
    b"15;4600000000066;1;9.99;2;5;0;0;0;250;1;0;1;Plums",
    b"12,4600000000073,1,9.99,2,5,0,0,0,250,1,0,1,Apples again",
    b"16,4600000000080,1,9.99,2,5,0,0,0,250,1,0,1,"
    + "Очень длинное название товара для весов".encode("cp1251"),
    b"D:abc",
    b"17,4600000000097,1,123456789.99,2,5,0,0,0,250,7,0,1,Cherries",
    b"",
    b"18,4600000000103,1,9.99,2,5,0,0,0,250,1,0,1,Never read",
]

# Rows of the table of the example as the page shows them, from the
# source lines themselves: every line of the example is plain.
def expected_rows(source):
    rows = []
    for line in source.split(b"\n"):
        line = line.rstrip(b"\r")
        if not line:
            break
        if line[:1] in (b"D", b"d"):
            argument = line.split(b":", 1)[-1]
            what = "all PLUs" if argument in (b"A", b"a") else "PLU " + argument.decode()
            pluno = "0" if argument in (b"A", b"a") else argument.decode()
            rows.append([pluno, "", "D command: delete " + what])
            continue
        fields = line.split(b",", 13)
        numbers = [f.decode() for f in fields[:13]]
        text = fields[13].strip()[:28].rstrip(b" ").decode("cp1251")
        rows.append([numbers[0], numbers[1].zfill(13), text, numbers[3]] +
                    [numbers[i] for i in (2, 4, 5, 6, 7, 8, 9, 10, 11, 12)])
    return rows


def table_cells(row):
    """A row of the page's table without its row number and offset."""
    if len(row) == 5:  # a command spans the article columns
        return row[1:4]
    pluno, item, text, price, field3, *rest = row[1:-1]
    return [pluno, item, text, price, field3] + rest


def expected_cells(row):
    if len(row) == 3:
        return row
    pluno, item, text, price, field3, *rest = row
    return [pluno, item, text, price, field3] + rest


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, format, *args):
        pass


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = pathlib.Path(ARGS.work)
        shutil.rmtree(cls.work, ignore_errors=True)
        cls.screenshots = cls.work / "screenshots"
        cls.downloads = cls.work / "downloads"
        cls.files = cls.work / "files"
        for folder in (cls.screenshots, cls.downloads, cls.files):
            folder.mkdir(parents=True)

        handler = functools.partial(QuietHandler, directory=ARGS.site)
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.url = "http://127.0.0.1:%d/index.html" % cls.server.server_address[1]

        cls.profile = tempfile.mkdtemp(prefix="pluconv-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = ARGS.chromium
        for argument in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                         "--disable-background-networking", "--disable-component-update",
                         "--disable-sync", "--user-data-dir=" + cls.profile,
                         "--window-size=1280,1000", "--lang=en-US"):
            options.add_argument(argument)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.add_experimental_option("prefs", {
            "download.default_directory": str(cls.downloads),
            "download.prompt_for_download": False,
            "intl.accept_languages": "en-US,en",
        })
        cls.driver = webdriver.Chrome(service=Service(ARGS.chromedriver), options=options)
        cls.driver.execute_cdp_cmd("Page.setDownloadBehavior",
                                   {"behavior": "allow", "downloadPath": str(cls.downloads)})
        cls.load(cls.url)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.shutdown()
        cls.server.server_close()
        shutil.rmtree(cls.profile, ignore_errors=True)

    # The page ------------------------------------------------------------

    @classmethod
    def load(cls, url):
        cls.driver.get(url)
        cls.wait_ready()

    @classmethod
    def wait_ready(cls, expect="ready"):
        state = lambda d: d.execute_script("return document.body.dataset.state")
        try:
            WebDriverWait(cls.driver, TIMEOUT).until(lambda d: state(d) in ("ready", "failed"))
        except TimeoutException:
            raise AssertionError("the page is still busy: " + cls.status())
        if state(cls.driver) != expect:
            raise AssertionError("the page is %s: %s" % (state(cls.driver), cls.status()))

    @classmethod
    def status(cls):
        return cls.driver.find_element(By.ID, "status").text

    def act(self, action, expect="ready"):
        """Runs `action` and waits until the page has done what it started."""
        self.driver.execute_script("document.body.dataset.state = 'acting'")
        action()
        self.wait_ready(expect)

    def text(self, element_id):
        return self.driver.find_element(By.ID, element_id).text

    def write(self, name, data):
        path = self.files / name
        path.write_bytes(data)
        return path

    def pick(self, *paths):
        picker = self.driver.find_element(By.ID, "file-input")
        self.act(lambda: picker.send_keys("\n".join(str(p.resolve()) for p in paths)))

    def drop(self, *paths, expect="ready"):
        """Drops the files on the page, as from a file manager."""
        holder = self.driver.execute_script(
            "const input = document.createElement('input');"
            "input.type = 'file'; input.multiple = true; input.id = 'test-drop';"
            "document.body.append(input); return input;")
        holder.send_keys("\n".join(str(p.resolve()) for p in paths))
        self.act(lambda: self.driver.execute_script(
            "const input = document.getElementById('test-drop');"
            "const data = new DataTransfer();"
            "for (const file of input.files) data.items.add(file);"
            "input.remove();"
            "const zone = document.getElementById('drop-zone');"
            "zone.dispatchEvent(new DragEvent('dragover', {bubbles: true, dataTransfer: data}));"
            "zone.dispatchEvent(new DragEvent('drop', {bubbles: true, dataTransfer: data}));"),
            expect)

    def diagnostics(self):
        """The diagnostics list as the tool prints it, without the file name."""
        return self.driver.execute_script(
            "return [...document.querySelectorAll('#diagnostics-list li > *')].map((item) =>"
            "  `${item.dataset.line}:${item.dataset.column}: ${item.dataset.severity}: ` +"
            "  item.querySelector('.message').textContent);")

    def table(self):
        return self.driver.execute_script(
            "return [...document.querySelectorAll('#table tbody tr')].map((tr) =>"
            "  [...tr.cells].map((td) => td.textContent));")

    def download(self, what):
        for old in self.downloads.iterdir():
            old.unlink()
        button = self.driver.find_element(By.CSS_SELECTOR, "[data-download='%s']" % what)
        self.act(lambda: self.go_ahead(button))
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            done = [p for p in self.downloads.iterdir() if not p.name.endswith(".crdownload")]
            if done:
                time.sleep(0.2)  # the browser renames the file when it is whole
                return done[0].name, done[0].read_bytes()
            time.sleep(0.1)
        raise AssertionError("no file was saved for " + what)

    def go_ahead(self, button):
        """Clicks a download, and says yes if the page asks first."""
        button.click()
        dialog = self.driver.find_element(By.ID, "go-ahead")
        if dialog.is_displayed():
            self.driver.find_element(By.ID, "go-ahead-yes").click()

    def screenshot(self, name, whole=True):
        """The whole page, beyond the window too, or what the window shows."""
        path = self.screenshots / (name + ".png")
        if not whole:
            self.driver.save_screenshot(str(path))
            return
        size = self.driver.execute_cdp_cmd("Page.getLayoutMetrics", {})["cssContentSize"]
        shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {
            "format": "png", "captureBeyondViewport": True,
            "clip": {"x": 0, "y": 0, "width": size["width"], "height": size["height"],
                     "scale": 1}})
        path.write_bytes(base64.b64decode(shot["data"]))

    # The tool ------------------------------------------------------------

    def tool(self, *arguments, expect=(0,)):
        run = subprocess.run([ARGS.pluconv, *map(str, arguments)], capture_output=True)
        self.assertIn(run.returncode, expect, run.stderr.decode(errors="replace"))
        return run

    def tool_output(self, *arguments, source):
        output = self.files / ("tool-" + source.name + "." + "-".join(map(str, arguments)))
        self.tool(*arguments, source, output)
        return output.read_bytes()

    def check_lines(self, source, target="binary"):
        run = self.tool("check", source, "--for", target, expect=(0, 3))
        prefix = str(source) + ":"
        return [line[len(prefix):] for line in run.stdout.decode().splitlines()]

    # The cases -----------------------------------------------------------

    def test_source_text_table_and_conversions(self):
        source = pathlib.Path(ARGS.examples) / "articles.txt"
        self.pick(source)
        self.assertEqual(self.text("document-title"), "articles.txt: PLU source text")
        self.assertEqual(self.text("summary"),
                         "35 lines read: 33 articles, 2 commands, 0 lines skipped.")
        self.assertEqual(self.text("diagnostics-count"), "Nothing to report.")
        self.assertEqual([table_cells(r) for r in self.table()],
                         [expected_cells(r) for r in expected_rows(source.read_bytes())])
        self.screenshot("source-table")
        for what, arguments, suffix in (("binary", ["to-binary"], ".plu"),
                                        ("scale-text-0", ["to-scale-text", "--type", "0"],
                                         ".type0.txt"),
                                        ("scale-text-1", ["to-scale-text", "--type", "1"],
                                         ".type1.txt")):
            with self.subTest(what):
                name, data = self.download(what)
                self.assertEqual(name, "articles" + suffix)
                self.assertEqual(data, self.tool_output(*arguments, source=source))

    def test_source_with_problems(self):
        # The example that the README's screenshot shows: the start of articles.txt
        # and the problem lines.
        example = (pathlib.Path(ARGS.examples) / "articles.txt").read_bytes()
        shipped = (pathlib.Path(ARGS.examples) / "problems.txt").read_bytes()
        self.assertEqual(shipped, example[:600].rsplit(b"\n", 1)[0] + b"\n" +
                         b"\r\n".join(PROBLEM_LINES) + b"\r\n")
        source = self.write("problems.txt", shipped)
        self.drop(source)
        self.assertEqual(self.diagnostics(), self.check_lines(source))
        self.assertIn("warnings", self.text("diagnostics-count"))

        # Each diagnostic shows its line, the column marked.
        first = self.driver.find_element(By.CSS_SELECTOR, "#diagnostics-list button")
        line, column = int(first.get_attribute("data-line")), int(first.get_attribute("data-column"))
        self.act(first.click)
        text = source.read_bytes().split(b"\n")[line - 1].rstrip(b"\r")
        self.assertEqual(self.text("line-text"), text.decode("cp1251"))
        mark = self.driver.find_element(By.CSS_SELECTOR, "#line-text mark").text
        self.assertEqual(mark, text[column - 1:column].decode("cp1251"))
        self.screenshot("source-with-problems")

        for target, value in (("1", "to-scale-text-1"), ("0", "to-scale-text-0")):
            with self.subTest(target):
                self.act(lambda: Select(self.driver.find_element(By.ID, "target"))
                         .select_by_value(value))
                self.assertEqual(self.diagnostics(), self.check_lines(source, target))
        name, data = self.download("binary")
        self.assertEqual(data, self.tool_output("to-binary", source=source))

    def test_keyboard_alone(self):
        # Tab from the top of the page reaches the file button first.
        self.load(self.url)
        ActionChains(self.driver).send_keys(Keys.TAB).perform()
        self.assertEqual(self.focused(), "choose")
        source = self.write("keyboard.txt", b"\r\n".join(PROBLEM_LINES[:3]) + b"\r\n")
        self.pick(source)
        # The diagnostics come right after the choice of conversion, and
        # Enter on one shows its line.
        self.driver.execute_script("document.getElementById('target').focus()")
        ActionChains(self.driver).send_keys(Keys.TAB).perform()
        self.assertEqual(self.focused(), "diagnostics-list")
        self.act(lambda: ActionChains(self.driver).send_keys(Keys.ENTER).perform())
        self.assertTrue(self.driver.find_element(By.ID, "line-view").is_displayed())

    def focused(self):
        """The id of the focused element, or of the list that holds it."""
        return self.driver.execute_script(
            "const e = document.activeElement;"
            "return e.closest('ol') ? e.closest('ol').id : e.id;")

    def choose_encoding(self, value):
        """Picks the source's encoding; the open file is read again."""
        self.act(lambda: Select(self.driver.find_element(By.ID, "encoding"))
                 .select_by_value(value))

    def test_utf8_source(self):
        example = pathlib.Path(ARGS.examples) / "articles.txt"
        source = self.write("articles-utf8.txt", example.read_bytes().decode("cp1251").encode())
        first_text = expected_rows(example.read_bytes())[1][2]
        self.driver.execute_script(
            "document.getElementById('encoding').value = 'windows-1251'")
        try:
            self.pick(source)
            self.assertNotEqual(self.table()[1][3], first_text)
            # The option reads the open file again.
            self.choose_encoding("utf-8")
            self.assertEqual(self.table()[1][3], first_text)
            name, data = self.download("binary")
            self.assertEqual(data, self.tool_output("to-binary", "--encoding", "utf-8",
                                                    source=source))
            self.assertEqual(data, self.tool_output("to-binary", source=example))
        finally:
            self.choose_encoding("auto")

    def test_utf8_source_found_by_default(self):
        lines = ["1,4600000000042,1,9.99,2,5,0,0,0,250,1,0,1,Apples",
                 "2,4600000000059,1,9.99,2,5,0,0,0,250,1,0,1,Груши"]
        source = self.write("found-utf8.txt", "\r\n".join(lines).encode() + b"\r\n")
        self.drop(source)
        self.assertEqual(self.diagnostics(), [
            "2:44: note: the source is UTF-8, as this line shows: its texts are converted to "
            "Windows-1251 (--encoding windows-1251 keeps the bytes as they stand)"])
        self.assertEqual(self.diagnostics(), self.check_lines(source))
        self.assertEqual(self.table()[1][3], "Груши")
        name, data = self.download("binary")
        self.assertEqual(data, self.tool_output("to-binary", source=source))
        self.assertIn("Груши".encode("cp1251"), data)
        # An edit is written in the encoding found.
        try:
            self.edit(1, "text", "Груши Вильямс")
            edited = "\r\n".join(lines).replace("Груши", "Груши Вильямс").encode() + b"\r\n"
            self.assertEqual(self.download("source")[1], edited)
            self.forget()
        finally:
            self.driver.execute_script("indexedDB.deleteDatabase('pluconv')")

    def test_russian_locale_spreadsheet(self):
        sheet = self.write("ru-export.csv", "\ufeff".encode() + "\r\n".join([
            "ПЛУ;Штрихкод;Наименование;Цена",
            "D:A;;;",
            '1;4600000000011;"Сыр ""Российский"", 45%";1 142,72',
            "2;4600000000028;Яблоки;89,90 ₽",
        ]).encode() + b"\r\n")
        self.drop(sheet)
        self.assertEqual(self.text("document-title"), "ru-export.csv: a spreadsheet's CSV")
        self.assertEqual(self.diagnostics(), self.check_lines(sheet))
        self.assertIn("3:56: note: column 'price'", "\n".join(self.diagnostics()))
        self.assertIn('Сыр "Российский", 45%', [row[3] for row in self.table()])
        name, data = self.download("binary")
        self.assertEqual(name, "ru-export.plu")
        self.assertEqual(data, self.tool_output("to-binary", source=sheet))
        binary = self.write("ru-export.plu", data)

        # A shown binary file goes to a spreadsheet in either dialect.
        for dialect, options in (("comma", []),
                                 ("semicolon", ["--separator", ";", "--decimal-comma", "--bom"])):
            with self.subTest(dialect):
                self.driver.execute_script(
                    "const s = document.getElementById('sheet-dialect'); s.value = arguments[0];"
                    "s.dispatchEvent(new Event('change'));", dialect)
                name, rows = self.download("spreadsheet")
                self.assertEqual(name, "ru-export.csv")
                dumped = self.tool("dump", binary, "--format", "spreadsheet", *options)
                self.assertEqual(rows, dumped.stdout)

        # In Russian the dialect is a Russian locale's.
        self.choose_language("ru")
        try:
            self.drop(sheet)
            self.assertEqual(self.driver.find_element(By.ID, "sheet-dialect")
                             .get_attribute("value"), "semicolon")
            self.assertEqual(self.untranslated(sheet.name), [])
        finally:
            self.choose_language("en")

    def test_binary_file(self):
        example = pathlib.Path(ARGS.examples) / "articles.txt"
        binary = self.write("articles.plu", self.tool_output("to-binary", source=example))
        self.pick(binary)
        self.assertEqual(self.text("document-title"), "articles.plu: binary PLU file")
        self.assertEqual(self.text("summary"), "A valid binary PLU file of 35 records; its "
                         "source text converts back into it byte for byte.")
        self.assertEqual([table_cells(r) for r in self.table()],
                         [expected_cells(r) for r in expected_rows(example.read_bytes())])
        self.screenshot("binary-table")
        name, source = self.download("source")
        self.assertEqual(name, "articles.source.txt")
        self.assertEqual(source, self.tool("dump", "--format", "source", binary).stdout)
        back = self.write("back.txt", source)
        self.assertEqual(self.tool_output("to-binary", source=back), binary.read_bytes())

    def test_binary_file_with_faults(self):
        example = pathlib.Path(ARGS.examples) / "articles.txt"
        good = self.tool_output("to-binary", source=example)
        # Cut inside the last record: the records before it are all shown.
        self.pick(self.write("cut.plu", good[:-10]))
        self.assertRegex(self.text("summary"),
                         r"^Not a valid binary PLU file: offset \d+: block records: .*"
                         r" The 34 records before the fault are shown\.$")
        self.assertEqual(len(self.table()), 34)
        # A record with a byte the converter never writes: a warning that leads to its row.
        damaged = bytearray(good)
        separator = 25 + 15 + 27 + 15 + 45  # the first article's separator byte
        damaged[separator] = ord("#")
        self.pick(self.write("damaged.plu", bytes(damaged)))
        item = self.driver.find_element(By.CSS_SELECTOR, "#diagnostics-list button")
        self.assertEqual(item.get_attribute("data-offset"), str(separator))
        self.act(item.click)
        self.assertEqual(self.driver.find_element(By.CSS_SELECTOR, "tr.highlight td").text, "2")

    def test_type0_scale_text(self):
        scale_text = pathlib.Path(ARGS.goldens) / "articles_without_commands.type0.txt"
        self.pick(scale_text)
        self.assertEqual(self.text("document-title"),
                         "articles_without_commands.type0.txt: scale text of type 0")
        self.assertEqual(self.text("summary"),
                         "66 lines checked. Read back into source text: 33 articles.")
        self.assertEqual(self.text("diagnostics-count"), "Nothing to report.")
        self.assertEqual(len(self.table()), 33)
        name, data = self.download("source")
        self.assertEqual(data, self.tool_output("from-scale-text", source=scale_text))

        # A line cut short: the checks say what dump --scale-text says, and
        # the read-back stops there.
        lines = scale_text.read_bytes().split(b"\r\n")
        lines[3] = lines[3][:40]
        damaged = self.write("damaged.type0.txt", b"\r\n".join(lines))
        self.pick(damaged)
        checks = self.tool("dump", "--scale-text", damaged, expect=(3,)).stderr.decode()
        prefix = str(damaged) + ":"
        self.assertEqual(self.diagnostics(),
                         [line[len(prefix):] for line in checks.splitlines()][:-1])
        self.assertRegex(self.text("summary"), r"Read back into source text: 1 article, up to "
                         r"line 4, .*\.$")

    def test_large_file_pages_and_diagnostic_limit(self):
        generated = self.files / "generated.txt"
        subprocess.run([ARGS.make_source, "--unique", "--no-commands", "2500", generated],
                       check=True)
        self.pick(generated)
        self.assertEqual(self.text("page-position"), "Rows 1–50 of 2,500")
        self.act(lambda: self.driver.find_element(By.ID, "next-page").click())
        self.assertEqual(self.text("page-position"), "Rows 51–100 of 2,500")
        self.assertEqual(self.table()[0][:2], ["51", "51"])
        self.act(lambda: self.driver.find_element(By.ID, "last-page").click())
        self.assertEqual(self.text("page-position"), "Rows 2,451–2,500 of 2,500")
        go = self.driver.find_element(By.ID, "go-to-row")
        go.send_keys("1234")
        self.act(lambda: go.send_keys(Keys.ENTER))
        self.assertEqual(self.driver.find_element(By.CSS_SELECTOR, "tr.highlight td").text, "1234")

        many = self.write("many-problems.txt", b"1,2,3\r\n" * 1500)
        self.pick(many)
        self.assertEqual(len(self.diagnostics()), 1000)
        self.assertEqual(self.text("diagnostics-more"), "…and 500 more.")

    def test_diff_of_two_binary_files(self):
        example = (pathlib.Path(ARGS.examples) / "articles.txt").read_bytes()
        lines = example.split(b"\r\n")
        changed = [line for line in lines if not line.startswith(b"5,")]
        changed[2] = changed[2].replace(b",145.50,", b",150.00,")
        changed.insert(10, b"40,2000000000001,1,1.25,2,5,0,0,0,0,0,0,0,Pears")
        a = self.write("a.plu", self.tool_output("to-binary", source=self.write("a.txt", example)))
        b = self.write("b.plu", self.tool_output(
            "to-binary", source=self.write("b.txt", b"\r\n".join(changed))))
        self.drop(a, b)
        self.assertEqual(self.text("diff-title"), "a.plu → b.plu")
        told = self.tool("dump", "--diff", a, b, expect=(4,)).stdout.decode().splitlines()
        self.assertEqual(self.text("diff-summary"), told[-1] + ".")
        rows = self.driver.execute_script(
            "return [...document.querySelectorAll('#diff-table tbody tr')].map((tr) =>"
            "  [tr.dataset.kind, tr.cells[2].textContent,"
            "   [...tr.querySelectorAll('td.changed')].map((td) => td.textContent)]);")
        self.assertEqual(rows, [["changed", "2", ["145.50 → 150.00"]], ["added", "40", []],
                                ["removed", "5", []]])
        self.assertIn("  PLU 2: price 145.50 -> 150.00", told)
        self.screenshot("diff")

        self.drop(a, pathlib.Path(ARGS.examples) / "articles.txt", expect="failed")
        self.assertEqual(self.status(),
                         "Two files are compared only when both are binary PLU files.")

    def test_small_screen(self):
        self.driver.set_window_size(390, 844)
        try:
            self.pick(pathlib.Path(ARGS.examples) / "articles.txt")
            width = self.driver.execute_script(
                "return [document.documentElement.scrollWidth, window.innerWidth]")
            self.assertLessEqual(width[0], width[1], "the page scrolls sideways")
            self.screenshot("small-screen", whole=False)
        finally:
            self.driver.set_window_size(1280, 1000)

    def test_opened_from_disk(self):
        self.load(pathlib.Path(ARGS.site, "index.html").resolve().as_uri())
        try:
            self.pick(pathlib.Path(ARGS.examples) / "articles.txt")
            self.assertEqual(self.text("summary"),
                             "35 lines read: 33 articles, 2 commands, 0 lines skipped.")
            self.screenshot("opened-from-disk")
        finally:
            self.load(self.url)

    # The page in Russian -------------------------------------------------

    # Edits in place --------------------------------------------------------

    def cell(self, row, column):
        return self.driver.find_element(
            By.CSS_SELECTOR, "td[data-row='%d'][data-column='%s']" % (row, column))

    def type_edit(self, row, column, value):
        """Opens a cell by the keyboard, types `value` over it and gives the
        note that says what would be stored."""
        self.cell(row, column).find_element(By.TAG_NAME, "button").send_keys(Keys.ENTER)
        field = self.driver.switch_to.active_element
        self.assertEqual(field.get_attribute("class"), "edit-input")
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys(value)
        WebDriverWait(self.driver, TIMEOUT).until(lambda d: d.execute_script(
            "const n = document.getElementById('edit-note');"
            "return n && n.dataset.state === 'checked' && n.dataset.value === arguments[0]", value))
        return field, self.text("edit-note")

    def edit(self, row, column, value):
        field, note = self.type_edit(row, column, value)
        self.act(lambda: field.send_keys(Keys.ENTER))
        return note

    def forget(self):
        self.act(lambda: self.driver.find_element(By.CSS_SELECTOR, "#edits .forget").click())

    def test_edited_source(self):
        lines = [b"D:A", b"1,4600000000042,1,9.99,2,5,0,0,0,250,1,0,1,Apples",
                 b"2,4600000000059,1, 9.99 ,2,5,0,0,0,250,1,0,1,Pears",
                 b"3,4600000000066,1,1.00,2,5,0,0,0,250,1,0,1,Plums"]
        source = self.write("shop.txt", b"\r\n".join(lines) + b"\r\n")
        self.pick(source)
        try:
            # Single precision: above 167772.16 the hundredths change, and the page says so.
            self.assertEqual(self.edit(2, "price", "200000,01"), "Stored as 200000.02.")
            self.assertEqual(self.status(), "PLU 2 edited.")
            self.assertEqual(self.cell(2, "price").text, "200000.02")
            self.assertIn("edited", self.cell(2, "price").get_attribute("class"))
            self.assertEqual(self.driver.switch_to.active_element,
                             self.cell(2, "price").find_element(By.TAG_NAME, "button"))
            self.assertEqual(self.text("edit-count"), "1 edit.")

            # What no source line carries is refused on its cell, and nothing changes.
            for value, note in (("Сыр, твёрдый", "A comma ends the text in source text and in "
                                 "scale text of type 0."),
                                ("Сыр 日本", "'日' has no code in Windows-1251, which the scale reads."),
                                ("12 руб", None)):
                with self.subTest(value):
                    column = "price" if note is None else "text"
                    field, shown = self.type_edit(3, column, value)
                    if note is None:
                        note = "Not a price: type digits, with hundredths after a point or a comma."
                    self.assertEqual(shown, note)
                    self.assertEqual(field.get_attribute("aria-invalid"), "true")
                    self.act(lambda: field.send_keys(Keys.ENTER))
                    self.assertEqual(self.status(), "The edit of PLU 3 was not made.")
                    self.assertEqual(self.text("edit-note"), note)
                    field.send_keys(Keys.ESCAPE)
                    # The keyboard stays on the cell, as it was.
                    self.assertEqual(self.driver.switch_to.active_element,
                                     self.cell(3, column).find_element(By.TAG_NAME, "button"))
            self.assertEqual(self.cell(3, "text").text, "Plums")
            self.assertEqual(self.edit(3, "text", "Сливы синие очень крупные и сладкие"),
                             "note: the text is cut to 28 bytes: 7 bytes dropped. "
                             "Stored as 'Сливы синие очень крупные и'.")
            self.assertEqual(self.text("edit-count"), "2 edits.")

            # The edited source changes only the edited fields' bytes, and the
            # binary file is the tool's conversion of it.
            edited = list(lines)
            edited[2] = b"2,4600000000059,1,200000.01,2,5,0,0,0,250,1,0,1,Pears"
            edited[3] = (b"3,4600000000066,1,1.00,2,5,0,0,0,250,1,0,1," +
                         "Сливы синие очень крупные и сладкие".encode("cp1251"))
            edited_source = self.write("shop-edited.txt", b"\r\n".join(edited) + b"\r\n")
            name, data = self.download("source")
            self.assertEqual((name, data), ("shop.edited.source.txt", edited_source.read_bytes()))
            name, data = self.download("binary")
            self.assertEqual(name, "shop.edited.plu")
            self.assertEqual(data, self.tool_output("to-binary", source=edited_source))

            # The changes, as two binary files differ.
            self.act(lambda: self.driver.find_element(By.ID, "show-changes").click())
            self.assertEqual(self.text("diff-title"), "shop.txt → shop.txt, edited")
            self.assertEqual(self.text("diff-summary"), "2 differences: 2 changed.")
            changed = self.driver.execute_script(
                "return [...document.querySelectorAll('#diff-table td.changed')]"
                ".map((td) => td.textContent)")
            self.assertEqual(changed, ["9.99 → 200000.02", "Plums → Сливы синие очень крупные и"])
            self.screenshot("edited-source")

            # A reload loses nothing.
            self.load(self.url)
            self.assertEqual(self.status(), "2 edits of shop.txt made again from the last visit.")
            self.assertEqual(self.cell(2, "price").text, "200000.02")
            self.assertEqual(self.download("binary")[1], data)

            # Undo takes back the last edit, then the first.
            self.act(lambda: self.driver.find_element(By.ID, "undo").click())
            self.assertEqual(self.status(), "Undone; 1 edit remains.")
            self.assertEqual(self.cell(3, "text").text, "Plums")
            self.assertEqual(self.cell(2, "price").text, "200000.02")
            self.act(lambda: self.driver.find_element(By.ID, "undo").click())
            self.assertEqual(self.cell(2, "price").text, "9.99")
            self.assertFalse(self.driver.find_element(By.ID, "edits").is_displayed())
            self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "[data-download='source']"), [])
            self.load(self.url)  # with no edits, nothing is kept
            self.assertEqual(self.status(), "Ready: drop or choose a file.")

            # Forget leaves nothing of the edits, and nothing opens after a reload.
            self.pick(source)
            self.edit(1, "price", "5")
            self.forget()
            self.assertEqual(self.status(), "Nothing of the edits is kept on this computer any more.")
            self.assertFalse(self.driver.find_element(By.ID, "document").is_displayed())
            self.load(self.url)
            self.assertEqual(self.status(), "Ready: drop or choose a file.")
        finally:
            self.driver.execute_script("indexedDB.deleteDatabase('pluconv')")

    def test_edited_utf8_source(self):
        lines = ["1,4600000000042,1,9.99,2,5,0,0,0,250,1,0,1,Яблоки",
                 "2,4600000000059,1,9.99,2,5,0,0,0,250,1,0,1,Груши"]
        source = self.write("utf8-shop.txt", "\r\n".join(lines).encode() + b"\r\n")
        utf8 = "document.getElementById('encoding').value = arguments[0]"
        self.driver.execute_script(utf8, "utf-8")
        try:
            self.pick(source)
            # A text in UTF-8 is cut by its Windows-1251 bytes, and kept in UTF-8.
            self.assertEqual(self.edit(1, "text", "Груши Конференция из Бельгии!"),
                             "note: the text is cut to 28 bytes: 1 byte dropped. "
                             "Stored as 'Груши Конференция из Бельгии'.")
            edited = lines[:1] + ["2,4600000000059,1,9.99,2,5,0,0,0,250,1,0,1,"
                                  "Груши Конференция из Бельгии!"]
            edited_bytes = "\r\n".join(edited).encode() + b"\r\n"
            self.assertEqual(self.download("source")[1], edited_bytes)
            back = self.write("utf8-shop-edited.txt", edited_bytes)
            self.assertEqual(self.download("binary")[1],
                             self.tool_output("to-binary", "--encoding", "utf-8", source=back))
            self.forget()
        finally:
            self.driver.execute_script("indexedDB.deleteDatabase('pluconv')")
            self.driver.execute_script(utf8, "auto")

    def test_edits_of_a_file_too_large_to_keep(self):
        big = self.files / "big.txt"
        subprocess.run([ARGS.make_source, "--unique", "--no-commands", "130000", big], check=True)
        self.assertGreater(big.stat().st_size, 8 * 1024 * 1024)
        self.pick(big)
        try:
            self.assertEqual(self.edit(0, "price", "1,23"), "Stored as 1.23.")
            # After a reload the edits wait for the same file, which is asked for.
            self.load(self.url)
            self.assertFalse(self.driver.find_element(By.ID, "document").is_displayed())
            self.assertEqual(self.text("kept-text"), "Edits of big.txt are kept on this computer "
                             "(1 edit): open the same file to go on with them.")
            self.pick(big)
            self.assertEqual(self.status(), "1 edit of big.txt made again from the last visit.")
            self.assertEqual(self.cell(0, "price").text, "1.23")
            self.assertFalse(self.driver.find_element(By.ID, "kept").is_displayed())
            self.forget()
        finally:
            self.driver.execute_script("indexedDB.deleteDatabase('pluconv')")

    def test_edited_binary(self):
        example = pathlib.Path(ARGS.examples) / "articles.txt"
        original = self.tool_output("to-binary", source=example)
        binary = self.write("edit.plu", original)
        self.pick(binary)
        try:
            self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "[data-download='binary']"), [])
            first = self.driver.execute_script(
                "return document.querySelector('td[data-column=\"price\"]').dataset.row")
            row = int(first)
            offset = int(self.table()[row][-1])
            # A comma is allowed in a binary file's text, and only that record's bytes change.
            self.assertEqual(self.edit(row, "text", "Сыр, твёрдый"), "")
            self.assertEqual(self.edit(row, "price", "12.5"), "Stored as 12.50.")
            name, data = self.download("binary")
            self.assertEqual(name, "edit.edited.plu")
            text = "Сыр, твёрдый".encode("cp1251").ljust(28, b" ")
            expected = bytearray(original)
            expected[offset + 17:offset + 45] = text
            expected[offset + 46:offset + 50] = (1250).to_bytes(4, "little")
            self.assertEqual(data, bytes(expected))
            # The spreadsheet carries the comma, and reads back into the same file.
            name, sheet = self.download("spreadsheet")
            self.assertEqual(name, "edit.edited.csv")
            self.assertEqual(self.tool_output("to-binary", "--from", "csv",
                                              source=self.write(name, sheet)), bytes(expected))
            # No source line gives that text back: the page says so, in Russian too,
            # and the source download says so and asks.
            losses = "return [...document.querySelectorAll('#diagnostics-list .message')]" \
                ".map((m) => m.textContent)"
            self.assertEqual([m.split(", found")[0] for m in self.driver.execute_script(losses)],
                             ["PLU record: text: expected no white space in front, no comma and "
                              "no LF"])
            self.choose_language("ru")
            try:
                self.assertEqual([m.split(", найдено")[0]
                                  for m in self.driver.execute_script(losses)],
                                 ["запись PLU: текст: ожидалось без пробела в начале, без запятой "
                                  "и без LF"])
            finally:
                self.choose_language("en")
            button = self.driver.find_element(By.CSS_SELECTOR, "[data-download='source']")
            self.assertEqual(button.text, "Download the source text (1 warning)")
            button.click()
            self.assertTrue(self.driver.find_element(By.ID, "go-ahead").is_displayed())
            ActionChains(self.driver).send_keys(Keys.ESCAPE).perform()
            self.forget()
        finally:
            self.driver.execute_script("indexedDB.deleteDatabase('pluconv')")

    def choose_language(self, value):
        self.driver.execute_script(
            "const s = document.getElementById('language'); s.value = arguments[0];"
            "s.dispatchEvent(new Event('change'));", value)

    def untranslated(self, *names):
        """Words of the page that are not Russian, outside the file's own data:
        its values, quoted in messages, and the files' `names`."""
        return self.driver.execute_script(r"""
            const data = (text) => arguments[0].reduce((t, name) => t.split(name).join(' '),
                                                       text.replace(/'[^']*'/g, ' '));
            const allowed = /^(PLU|UTF|CSV|PNG|ZIP|PDF|gzip|xlsx|Windows|pluconv|field\d+|itemCode|pluno|price|plu|Tab|Enter|Esc)$/;
            const words = [];
            const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
            for (let node; (node = walker.nextNode());) {
                const e = node.parentElement;
                if (e.closest('[translate="no"], tbody, #line-text, script, [hidden]')) continue;
                if (e.offsetParent === null && !e.closest('dialog[open]')) continue;
                for (const word of data(node.textContent).match(/[A-Za-z][A-Za-z0-9]{2,}/g) || [])
                    if (!allowed.test(word)) words.push(word);
            }
            for (const e of document.querySelectorAll('[aria-label], [title]'))
                for (const word of ((e.getAttribute('aria-label') || '') + ' ' +
                                    (e.getAttribute('title') || '')).match(/[A-Za-z][A-Za-z0-9]{2,}/g) || [])
                    if (!allowed.test(word)) words.push(word);
            return words;""", list(names))

    def test_russian(self):
        self.choose_language("ru")
        try:
            self.load(self.url)  # the choice is remembered
            self.assertEqual(self.driver.execute_script("return document.documentElement.lang"), "ru")
            self.assertEqual(self.status(), "Готово: перетащите или выберите файл.")
            self.assertEqual(self.untranslated(), [])

            example = (pathlib.Path(ARGS.examples) / "articles.txt").read_bytes()
            source = self.write("ru-problems.txt", example[:600].rsplit(b"\n", 1)[0] + b"\n" +
                                b"\r\n".join(PROBLEM_LINES) + b"\r\n")
            self.drop(source)
            messages = self.driver.execute_script(
                "return [...document.querySelectorAll('#diagnostics-list .message')]"
                ".map((m) => m.textContent)")
            self.assertIn("неожиданный знак 'A' в 'itemCode': прочитано 46000000000, а поля с "
                          "'field3' по 'field13' принимают значение 0", messages)
            self.assertIn("PLU 12 повторяет более ранний товар этого файла: на весах остаётся "
                          "последний", messages)
            self.assertEqual(len(messages), len(self.check_lines(source)))
            self.assertRegex(self.text("diagnostics-count"), r"^\d+ предупреждени[йея]")
            rows = self.table()
            prices = [row[4] for row in rows if len(row) > 5]
            self.assertTrue(all("," in p and "." not in p for p in prices), prices)
            self.assertIn("4600000000042", [row[2] for row in rows])
            self.assertEqual(self.untranslated(source.name), [])
            self.screenshot("ru-source-with-problems")

            # A file with warnings asks once before it is saved.
            warnings = len([line for line in self.check_lines(source) if ": warning:" in line])
            button = self.driver.find_element(By.CSS_SELECTOR, "[data-download='binary']")
            self.assertEqual(button.text, "Скачать двоичный файл (%d %s)" % (
                warnings, "предупреждений" if warnings % 10 >= 5 or warnings % 10 == 0
                or 11 <= warnings % 100 <= 14 else "предупреждения"))
            for old in self.downloads.iterdir():
                old.unlink()
            button.click()
            dialog = self.driver.find_element(By.ID, "go-ahead")
            self.assertTrue(dialog.is_displayed())
            self.assertTrue(self.text("go-ahead-question").endswith(": всё равно скачать?"))
            self.assertTrue(self.text("go-ahead-question").startswith("%d " % warnings))
            self.assertEqual(self.untranslated(source.name), [])
            self.screenshot("ru-go-ahead", whole=False)
            ActionChains(self.driver).send_keys(Keys.ESCAPE).perform()  # the keyboard says no
            self.assertFalse(dialog.is_displayed())
            self.assertEqual(list(self.downloads.iterdir()), [])
            name, data = self.download("binary")
            self.assertEqual(data, self.tool_output("to-binary", source=source))
            self.act(button.click)  # asked once only
            self.assertFalse(dialog.is_displayed())

            # No articles, no file for the scale.
            self.drop(self.write("ru-nothing.txt", b"1,2,3\r\n"))
            self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "[data-download]"), [])
            self.assertEqual(self.text("actions"), "Товаров нет: для весов скачивать нечего.")

            # An error clears the file before it.
            self.drop(self.write("ru-a.plu", b"x"), source, expect="failed")
            self.assertFalse(self.driver.find_element(By.ID, "document").is_displayed())
            self.assertEqual(self.status(), "Сравниваются только два двоичных файла PLU.")

            # Printed, the shown file is a price list.
            self.drop(pathlib.Path(ARGS.examples) / "articles.txt")
            self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
            try:
                shown = self.driver.execute_script(
                    "return ['diagnostics', 'open', 'actions'].map((id) =>"
                    "  getComputedStyle(document.getElementById(id)).display)")
                self.assertEqual(shown, ["none", "none", "none"])
                head = self.driver.execute_script(
                    "return [...document.querySelectorAll('#table th')]"
                    ".filter((th) => getComputedStyle(th).display !== 'none')"
                    ".map((th) => th.textContent)")
                self.assertEqual(head, ["PLU", "Код товара", "Текст", "Цена"])
                self.screenshot("ru-print")
            finally:
                self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})
        finally:
            self.choose_language("en")

    def test_russian_edit(self):
        self.choose_language("ru")
        try:
            source = pathlib.Path(ARGS.examples) / "articles.txt"
            self.pick(source)
            row = int(self.driver.execute_script(
                "return document.querySelector('td[data-column=\"price\"]').dataset.row"))
            before = self.cell(row, "price").text
            field, note = self.type_edit(row, "price", "200000,01")
            self.assertEqual(note, "Будет сохранено: 200000,02.")
            self.assertEqual(self.untranslated(source.name), [])
            self.act(lambda: field.send_keys(Keys.ENTER))
            self.assertEqual(self.text("edit-count"), "1 изменение.")
            self.act(lambda: self.driver.find_element(By.ID, "show-changes").click())
            self.assertEqual(self.text("diff-title"), "articles.txt → articles.txt, изменённый")
            changed = self.driver.execute_script(
                "return [...document.querySelectorAll('#diff-table td.changed')]"
                ".map((td) => td.textContent)")
            self.assertEqual(changed, ["%s → 200000,02" % before])
            self.assertEqual(self.untranslated(source.name), [])
            self.screenshot("ru-edited-price")
            self.forget()
            self.assertEqual(self.status(), "Изменения больше не хранятся на этом компьютере.")
        finally:
            self.driver.execute_script("indexedDB.deleteDatabase('pluconv')")
            self.choose_language("en")

    def test_files_of_other_kinds(self):
        kinds = [
            ("photo.png", b"\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0", "a PNG image, not a PLU file",
             "изображение PNG, а не файл PLU"),
            ("prices.xlsx", b"PK\x03\x04\x14\0\0\0", "a ZIP archive or an .xlsx workbook, not a PLU file",
             "архив ZIP или книга .xlsx, а не файл PLU"),
            ("invoice.pdf", b"%PDF-1.7\n%\xe2\xe3\n", "a PDF document, not a PLU file",
             "документ PDF, а не файл PLU"),
            ("backup.txt.gz", b"\x1f\x8b\x08\0", "a gzip-compressed file, not a PLU file",
             "файл, сжатый gzip, а не файл PLU"),
            ("data.bin", b"12,\0\0\0\r\n", "not text, and so not a PLU file",
             "не текст, а значит, не файл PLU"),
        ]
        for language in ("en", "ru"):
            self.choose_language(language)
            try:
                for name, data, english, russian in kinds:
                    with self.subTest(language=language, file=name):
                        # Each file comes after one that shows a table, which it clears.
                        self.pick(pathlib.Path(ARGS.examples) / "articles.txt")
                        self.drop(self.write(name, data))
                        self.assertEqual(self.text("document-title"),
                                         "%s: %s" % (name, english if language == "en" else russian))
                        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "[data-download]"), [])
                        for part in ("articles", "diagnostics"):
                            self.assertFalse(self.driver.find_element(By.ID, part).is_displayed())
                        if language == "ru":
                            self.assertEqual(self.untranslated(name), [])
            finally:
                if language == "ru":
                    self.drop(self.write("photo.png", kinds[0][1]))
                    self.screenshot("ru-not-a-plu-file", whole=False)
                self.choose_language("en")

    def test_russian_scale_text_checks(self):
        scale_text = pathlib.Path(ARGS.goldens) / "articles_without_commands.type0.txt"
        lines = scale_text.read_bytes().split(b"\r\n")
        # A 207 line cut short, its 208 line alone, a 207 line twice, the
        # last at the end without a line end, and LF line ends.
        damaged = self.write("ru-damaged.type0.txt", b"\n".join(
            [lines[0], lines[1], lines[2][:40], lines[3], lines[4], lines[4]]))
        checks = self.tool("dump", "--scale-text", damaged, expect=(3,)).stderr.decode()
        self.choose_language("ru")
        try:
            self.drop(damaged)
            messages = self.driver.execute_script(
                "return [...document.querySelectorAll('#diagnostics-list .message')]"
                ".map((m) => m.textContent)")
            self.assertEqual(len(messages), len(checks.splitlines()) - 1)
            for expected in (
                    "ожидалась строка из 107 или 47 знаков (товар), 45 или 22 (команда), не "
                    "меньше 895 (строка для передачи) или 'REPEAT_TRS', найдена строка из 40 знаков",
                    "строка 208 без строки 207 своего товара перед ней",
                    "ожидалась строка 208 товара со строки 5, найдена строка из 107 знаков",
                    "за строкой 207 товара нет строки 208: файл кончается",
                    "строка заканчивается одним LF: преобразование пишет CR LF",
                    "файл заканчивается без конца строки: преобразование заканчивает каждую "
                    "строку на CR LF"):
                self.assertIn(expected, messages)
            self.assertEqual(self.text("summary"), "Проверено 6 строк. Прочитано обратно в "
                             "исходный текст: 1 товар, до строки 3 (строка из 40 знаков, которую "
                             "тип 0 не пишет).")
            self.assertEqual(self.untranslated(damaged.name), [])
        finally:
            self.choose_language("en")

    def test_columns_fit_the_screen(self):
        self.pick(pathlib.Path(ARGS.examples) / "articles.txt")
        for all_columns in (False, True):
            with self.subTest(all_columns=all_columns):
                if all_columns:
                    self.act(self.driver.find_element(By.ID, "all-columns").click)
                # A command's row ends in the offset column, as an article's does.
                ends = self.driver.execute_script(
                    "return [...document.querySelectorAll('#table tbody tr')].map((tr) =>"
                    "  Math.round(tr.lastElementChild.getBoundingClientRect().right))")
                self.assertEqual(len(set(ends)), 1, ends)
                fits = self.driver.execute_script(
                    "const s = document.querySelector('#articles .table-scroll');"
                    "return s.scrollWidth <= s.clientWidth")
                if not all_columns:
                    self.assertTrue(fits, "the table scrolls sideways at 1280 px")
                titles = self.driver.execute_script(
                    "return [...document.querySelectorAll('#table th')]"
                    ".filter((th) => th.offsetParent !== null).map((th) => th.title)")
                self.assertTrue(all(titles), titles)
        self.act(self.driver.find_element(By.ID, "all-columns").click)


def main():
    parser = argparse.ArgumentParser()
    for name in ("site", "pluconv", "make-source", "examples", "goldens", "work", "chromium",
                 "chromedriver"):
        parser.add_argument("--" + name, required=True)
    global ARGS
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
