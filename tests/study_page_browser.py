#!/usr/bin/env python3
"""The study page of lem-classify in a real browser (headless Chromium).

Builds two series in a temporary folder and renders the page of each to a
screenshot and to the DOM the browser builds from it:
  - the weather table of examples/ in five folds (lem-folds, lem, lem-classify);
  - a generated table of 100 classes in 100 folds, with long class names.
Checks that the screenshot is a non-empty PNG; that the DOM holds no script
and refers to nothing outside the page; that every SVG is as wide and high as
its view box and no wider than the window; that every rect lies inside its
SVG; that there is one error bar per pass and one cell per (true class,
predicted class or unclassified); and that the figures of the JSON report of
the same run appear in the page: the mean, deviation and overall error rate,
the error rate of every pass, each class's full name and each count of the
confusion matrix.

A copy of each page, with a script added that measures the layout the
browser made, shows that nothing overflows: the page is no wider than the
window, every text of a drawing lies inside it, and no box but a table's
own scrolling box reaches past the body. The names of a generated table
whose names fit are shown whole. The weather series lists the rules of
one pass, the bagged one the rule counts of its folds, and the page of a
comparison of two series (one rule set and four bags per fold) gives t, df
and p as the console does.

Exit status 0 when every check passes, 1 when one fails, 77 (a skipped test
for ctest) when no chromium is found, unless LEM_REQUIRE_BROWSER is set, as
make test-browser sets it: then a missing browser fails too.
"""

import argparse
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
from html.parser import HTMLParser

WINDOW = (800, 1200)


class Shapes(HTMLParser):
    """The SVGs of a page with their rects, every title text and every text."""

    def __init__(self):
        super().__init__()
        self.svgs = []          # (attributes, [rect attributes])
        self.inside = 0
        self.tags = []
        self.texts = []
        self.titles = []
        self.in_title = False
        self.references = []

    def handle_starttag(self, tag, attrs):
        attributes = dict(attrs)
        self.tags.append(tag)
        for name in ("src", "href", "xlink:href"):
            if name in attributes:
                self.references.append((tag, name, attributes[name]))
        if tag == "svg":
            self.svgs.append((attributes, []))
            self.inside += 1
        elif tag == "rect" and self.inside:
            self.svgs[-1][1].append(attributes)
        elif tag == "title":
            self.in_title = True
            self.titles.append("")

    def handle_endtag(self, tag):
        if tag == "svg":
            self.inside -= 1
        elif tag == "title":
            self.in_title = False

    def handle_data(self, data):
        self.texts.append(data)
        if self.in_title:
            self.titles[-1] += data


class Checks:
    def __init__(self, case):
        self.case = case
        self.failures = 0

    def expect(self, condition, message):
        if not condition:
            self.failures += 1
            print(f"FAIL [{self.case}] {message}")


def chromium_binary():
    for name in ("chromium", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    return None


def run(args, cwd):
    result = subprocess.run(args, cwd=cwd, capture_output=True, text=True, timeout=600)
    if result.returncode != 0:
        raise SystemExit(f"{' '.join(args)} failed ({result.returncode}):\n{result.stdout}\n{result.stderr}")
    return result.stdout


def render(chromium, page, folder, screenshot, window=WINDOW):
    """The screenshot of page and the DOM Chromium builds from it."""
    common = [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
              f"--user-data-dir={os.path.join(folder, 'profile')}", f"--window-size={window[0]},{window[1]}"]
    url = "file://" + os.path.abspath(page)
    subprocess.run(common + [f"--screenshot={screenshot}", url], capture_output=True, timeout=300, check=True)
    dom = subprocess.run(common + ["--dump-dom", url], capture_output=True, timeout=300, check=True)
    return dom.stdout.decode("utf-8", "replace")


# Added to a copy of a page: measures what the browser laid out and writes
# the figures as JSON into an element that --dump-dom shows.
MEASURE = """<script>
(function () {
  const out = {overflow: [], cut: [], cutTexts: [], whole: []};
  const root = document.documentElement, body = document.body;
  out.pageWidth = root.scrollWidth;
  out.window = window.innerWidth;
  const right = body.getBoundingClientRect().right;
  for (const element of body.querySelectorAll("*")) {
    if (element.closest(".wide") && !element.classList.contains("wide")) continue;
    if (element.closest("svg") || element.tagName === "SCRIPT") continue;
    const box = element.getBoundingClientRect();
    if (box.width > 0 && box.right > right + 1) out.overflow.push(element.tagName + " " + element.className);
  }
  for (const svg of body.querySelectorAll("svg")) {
    const frame = svg.getBoundingClientRect();
    for (const text of svg.querySelectorAll("text")) {
      const box = text.getBoundingClientRect();
      if (box.left < frame.left - 1 || box.right > frame.right + 1 || box.top < frame.top - 1 ||
          box.bottom > frame.bottom + 1)
        out.overflow.push("svg text " + text.textContent);
      const shown = text.firstChild ? text.firstChild.textContent : "";
      if (shown.endsWith("\u2026")) out.cutTexts.push(shown);
    }
  }
  for (const span of body.querySelectorAll(".cut")) {
    if (span.scrollWidth > span.clientWidth + 1) out.cut.push(span.title);
    else out.whole.push(span.textContent);
  }
  const pre = document.createElement("pre");
  pre.id = "measured";
  pre.textContent = JSON.stringify(out);
  body.appendChild(pre);
})();
</script>
"""


def measure(chromium, page, folder):
    """The layout of page as the browser made it (see MEASURE)."""
    with open(page, encoding="utf-8") as f:
        html = f.read()
    copy = os.path.join(folder, "measured_" + os.path.basename(page))
    with open(copy, "w", encoding="utf-8") as f:
        f.write(html.replace("</body>", MEASURE + "</body>"))
    dom = render(chromium, copy, folder, os.path.join(folder, "measured.png"))
    start = dom.index('<pre id="measured">') + len('<pre id="measured">')
    text = dom[start:dom.index("</pre>", start)]
    return json.loads(text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", '"').replace("&amp;", "&"))


def check_layout(case, chromium, folder, page, whole_names=()):
    """Nothing overflows the window or its box; names that fit are whole."""
    checks = Checks(case)
    layout = measure(chromium, page, folder)
    checks.expect(layout["pageWidth"] <= layout["window"], f"the page is {layout['pageWidth']} wide")
    checks.expect(not layout["overflow"], f"overflowing: {layout['overflow'][:5]}")
    for name in whole_names:
        checks.expect(name in layout["whole"], f"{name} is not shown whole in a table")
        checks.expect(name not in layout["cut"], f"{name} is cut in a table")
    if whole_names:
        checks.expect(not layout["cutTexts"], f"names cut in the drawings: {layout['cutTexts'][:3]}")
    return checks.failures


def percent(fraction):
    return "%.2f%%" % (100 * fraction)


def number(text):
    return float(text)


def check_page(case, chromium, folder, page, report):
    checks = Checks(case)
    screenshot = os.path.join(folder, case + ".png")
    dom = render(chromium, page, folder, screenshot)
    with open(screenshot, "rb") as f:
        head = f.read(8)
    checks.expect(os.path.getsize(screenshot) > 0 and head == b"\x89PNG\r\n\x1a\n", "screenshot is no PNG")

    shapes = Shapes()
    shapes.feed(dom)
    checks.expect("script" not in shapes.tags, "the page holds a script")
    checks.expect(not shapes.references, f"the page refers to other files: {shapes.references[:3]}")
    checks.expect(len(shapes.svgs) >= 4, f"{len(shapes.svgs)} drawings")

    bars = cells = 0
    for attributes, rects in shapes.svgs:
        width, height = number(attributes["width"]), number(attributes["height"])
        box = [number(v) for v in attributes["viewbox" if "viewbox" in attributes else "viewBox"].split()]
        checks.expect(box == [0, 0, width, height], f"view box {box} of a {width} x {height} drawing")
        checks.expect(width <= WINDOW[0], f"a drawing {width} wide in a window {WINDOW[0]} wide")
        for rect in rects:
            x, y = number(rect.get("x", "0")), number(rect.get("y", "0"))
            w, h = number(rect["width"]), number(rect["height"])
            checks.expect(x >= 0 and y >= 0 and w >= 0 and h >= 0 and x + w <= width + 0.01
                          and y + h <= height + 0.01,
                          f"rect {x} {y} {w} {h} outside its drawing {width} x {height}")
        if attributes.get("aria-label") == "error rate of every pass":
            bars = sum(1 for rect in rects if rect.get("class") == "bar")
        if attributes.get("aria-label") == "confusion matrix":
            cells = sum(1 for rect in rects if "cell" in rect.get("class", ""))

    passes = report["passes"]
    matrix = report["confusion_matrix"]
    classes = matrix["classes"]
    rows = len(classes) + (1 if any(matrix["not_a_class"]) else 0)
    checks.expect(bars == len(passes), f"{bars} error bars for {len(passes)} passes")
    checks.expect(cells == rows * (len(classes) + 1), f"{cells} cells for {rows} rows of {len(classes) + 1}")

    text = " ".join(shapes.texts)
    for field in ("mean_error_rate_fraction", "error_rate_sd_fraction", "error_rate_fraction"):
        checks.expect(percent(report[field]) in text, f"{field} {percent(report[field])} not shown")
    for number_, p in enumerate(passes, 1):
        checks.expect(f"pass {number_}: {p['errors']} errors in {p['examples']} examples, "
                      f"{percent(p['error_rate_fraction'])}" in shapes.titles, f"pass {number_} has no bar title")
        checks.expect(percent(p["error_rate_fraction"]) in text, f"error rate of pass {number_} not shown")
    titles = set(shapes.titles)
    columns = matrix["columns"]
    for t, name in enumerate(classes):
        checks.expect(name in titles, f"class {name} has no title with its full name")
        size = sum(matrix["rows"][t])
        for p, count in enumerate(matrix["rows"][t]):
            share = percent(count / size if size else 0)
            title = f"true {name}, predicted {columns[p]}: {count} of {size} ({share})"
            checks.expect(title in titles, f"no cell titled {title}")
    return checks.failures


def weather_study(tools, examples, folder, name, fold_options=(), lem_options=()):
    """The five folds of the weather table, with fold_options given to
    lem-folds, induced and scored into name.json and name.html."""
    work = os.path.join(folder, name)
    os.makedirs(work)
    shutil.copy(os.path.join(examples, "weather.isf"), work)
    run([tools.lem_folds, "weather.isf", "5", *fold_options, "--out", "cv"], work)
    run([tools.lem, *lem_options, "cv/weather_cv.cfg"], work)
    run([tools.lem_classify, "--json", name + ".json", "--html", name + ".html", "cv/weather_cv.cfg"], work)
    return work, name


def weather_series(tools, examples, folder):
    return weather_study(tools, examples, folder, "weather")


def repeated_series(tools, examples, folder):
    """Five folds dealt three times: the page leads with the repetitions."""
    return weather_study(tools, examples, folder, "repeated", ("--repeat", "3"), ("-q",))


def bagged_series(tools, examples, folder):
    """Five folds, each voted on by four rule sets."""
    return weather_study(tools, examples, folder, "bagged", ("--bag", "4"), ("-q",))


def check_study(case, page, report):
    """How the study was made, and the figures a paper quotes first."""
    checks = Checks(case)
    with open(page) as f:
        html = f.read()
    study = report.get("study", {})
    checks.expect(study.get("table") == "weather.isf", f"study of {study.get('table')}")
    checks.expect("<h1>Cross-validation of weather.isf</h1>" in html, "the title names no table")
    checks.expect(f"lem-classify {report['program']['version']}, {report['date']}" in html, "no version and date")
    if "repetitions" in report:
        repetitions = report["repetitions"]
        lead = html.find(f"mean error rate ({repetitions['count']} repetitions)</th><td>"
                         f"{percent(repetitions['mean_error_rate_fraction'])}")
        folds = html.find("mean error rate (single folds)")
        checks.expect(0 <= lead < folds, "the repetitions' mean does not lead the single folds'")
        checks.expect(f"standard deviation (repetitions)</th><td>"
                      f"{percent(repetitions['error_rate_sd_fraction'])}" in html, "no repetitions' deviation")
    if report["rule_sets_per_pass"] > 1:
        checks.expect(f"rule sets per fold</th><td>{report['rule_sets_per_pass']} (they vote)" in html,
                      "the rule sets per fold are not said")
        checks.expect("rules per set (mean)" in html, "no rules per set")
    return checks.failures


def check_rules(case, page, report):
    """One pass's rules listed, or a bag series' rule counts per fold."""
    checks = Checks(case)
    with open(page) as f:
        html = f.read()
    if report["rule_sets_per_pass"] > 1:
        checks.expect("The rules of" not in html, "a bag series lists rules")
        for p in report["passes"]:
            checks.expect(f"<tr><td>{p['pass']}</td><td>{p['rule_sets']}</td><td>{p['rules']}</td>"
                          f"<td>{p['rules_per_set_mean']:.1f}</td>" in html, f"no rule counts of fold {p['pass']}")
            checks.expect(f"({p['rule_sets']} rule sets)" in html, f"fold {p['pass']} does not say its rule sets")
    else:
        first = report["passes"][0]
        checks.expect("<h3>The rules of pass 1</h3>" in html, "no rules listed")
        checks.expect(f"The {first['rules']} rules of " in html, "not every rule of pass 1 listed")
    return checks.failures


def named_series(tools, folder):
    """Classes and attributes with names of some forty letters, which the
    page has room for."""
    work = os.path.join(folder, "named")
    os.makedirs(work)
    rng = random.Random(2)
    names = ["class_of_examples_named_at_length_" + t for t in ("first", "second", "third")]
    rows = [f"v{(c + (rng.random() < 0.2)) % 4} w{rng.randrange(2)} {names[c]}" for c in range(3) for _ in range(8)]
    rng.shuffle(rows)
    with open(os.path.join(work, "named.isf"), "w") as f:
        f.write("**ATTRIBUTES\nattribute_with_a_long_descriptive_name: [v0, v1, v2, v3]\n"
                "another_attribute_named_at_some_length: [w0, w1]\nclass: [" + ", ".join(names) + "]\n"
                "decision: class\n**EXAMPLES\n" + "\n".join(rows) + "\n**END\n")
    run([tools.lem_folds, "named.isf", "4"], work)
    run([tools.lem, "-q", "named_cv.cfg"], work)
    run([tools.lem_classify, "--json", "named.json", "--html", "named.html", "named_cv.cfg"], work)
    return work, "named", names


def compared_series(tools, chromium, examples, folder):
    """One rule set and four bags per fold on the same five folds compared:
    the page gives t, df and p."""
    checks = Checks("compared")
    work = os.path.join(folder, "compared")
    os.makedirs(work)
    shutil.copy(os.path.join(examples, "weather.isf"), work)
    run([tools.lem_folds, "weather.isf", "5", "--out", "cv"], work)
    run([tools.lem, "-q", "cv/weather_cv.cfg"], work)
    run([tools.lem_folds, "weather.isf", "5", "--bag", "4", "--out", "bag"], work)
    run([tools.lem, "-q", "bag/weather_cv.cfg"], work)
    run([tools.lem_classify, "--json", "bag.json", "bag/weather_cv.cfg"], work)
    out = run([tools.lem_classify, "--html", "compared.html", "--compare", "cv/weather_cv.cfg", "bag.json"], work)
    page = os.path.join(work, "compared.html")
    with open(page) as f:
        html = f.read()
    test = [line for line in out.splitlines() if line.startswith("corrected resampled t-test")]
    checks.expect(len(test) == 1, f"no test line in {out}")
    if test:
        figures = test[0].split(": ", 1)[1]
        checks.expect(figures.startswith("t = "), f"no statistic: {figures}")
        checks.expect(figures in html, f"the page does not give {figures}")
    checks.expect("<td>A</td>" in html and "<td>B</td>" in html, "the page does not give both series")
    checks.expect("difference A - B" in html, "no difference")
    shapes = Shapes()
    shapes.feed(render(chromium, page, folder, os.path.join(folder, "compared.png")))
    checks.expect("script" not in shapes.tags and not shapes.references, "the page is not self-contained")
    return checks.failures + check_layout("compared", chromium, folder, page)


def hundred_classes(tools, folder):
    """100 classes, 10 examples each, in 100 folds; an attribute that tells
    the class most of the time, so that the matrix has a diagonal and some
    errors and unclassified examples."""
    work = os.path.join(folder, "hundred")
    os.makedirs(work)
    rng = random.Random(1)
    names = [f"class_{c:03d}_of_the_generated_table_with_long_names" for c in range(100)]
    rows = []
    for c in range(100):
        for i in range(10):
            g = c if rng.random() < 0.8 else rng.randrange(120)
            rows.append(f"g{g} h{rng.randrange(3)} {names[c]}")
    rng.shuffle(rows)
    with open(os.path.join(work, "hundred.isf"), "w") as f:
        f.write("**ATTRIBUTES\n")
        f.write("g: [" + ", ".join(f"g{g}" for g in range(120)) + "]\n")
        f.write("h: [h0, h1, h2]\n")
        f.write("class: [" + ", ".join(names) + "]\n")
        f.write("decision: class\n**EXAMPLES\n" + "\n".join(rows) + "\n**END\n")
    run([tools.lem_folds, "hundred.isf", "100"], work)
    run([tools.lem, "-q", "hundred_cv.cfg"], work)
    run([tools.lem_classify, "--json", "hundred.json", "--html", "hundred.html", "hundred_cv.cfg"], work)
    return work, "hundred"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--lem", required=True)
    parser.add_argument("--lem-folds", required=True)
    parser.add_argument("--lem-classify", required=True)
    parser.add_argument("--examples", required=True, help="the examples folder (weather.isf)")
    parser.add_argument("--screenshot", help="also save the weather page's screenshot here, 800 pixels wide")
    tools = parser.parse_args()
    for name in ("lem", "lem_folds", "lem_classify", "examples"):
        setattr(tools, name, os.path.abspath(getattr(tools, name)))

    chromium = chromium_binary()
    if chromium is None:
        print("chromium not found: the study page is not rendered")
        return 1 if os.environ.get("LEM_REQUIRE_BROWSER") else 77

    failures = 0
    with tempfile.TemporaryDirectory(prefix="lem_study_page_") as folder:
        for work, name in (weather_series(tools, tools.examples, folder), hundred_classes(tools, folder),
                           repeated_series(tools, tools.examples, folder),
                           bagged_series(tools, tools.examples, folder)):
            with open(os.path.join(work, name + ".json")) as f:
                report = json.load(f)
            failures += check_page(name, chromium, folder, os.path.join(work, name + ".html"), report)
            if name in ("repeated", "bagged"):
                failures += check_study(name, os.path.join(work, name + ".html"), report)
            failures += check_rules(name, os.path.join(work, name + ".html"), report)
            failures += check_layout(name, chromium, folder, os.path.join(work, name + ".html"))
            if name == "weather" and tools.screenshot:
                render(chromium, os.path.join(work, name + ".html"), folder, os.path.abspath(tools.screenshot),
                       (800, 1000))
        work, name, names = named_series(tools, folder)
        with open(os.path.join(work, name + ".json")) as f:
            report = json.load(f)
        page = os.path.join(work, name + ".html")
        failures += check_page(name, chromium, folder, page, report)
        failures += check_layout(name, chromium, folder, page, names)
        failures += compared_series(tools, chromium, tools.examples, folder)
    print("study pages: %s" % ("all checks passed" if failures == 0 else f"{failures} checks failed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
