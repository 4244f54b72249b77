#!/usr/bin/env python3
"""A plain Python model of lem, kept deliberately simple and literal.

    python3 lem_reference.py CONFIG

behaves like `lem CONFIG`: it prints the same console text, writes the same
log file (beside the configuration file, named after the program) and the
same rule files, and exits with the same status.  The code follows the
algorithms step by step, with quadratic loops where they are the plain way
to say it; it is meant for small tables and for comparison with the real
program, never for speed.

Import it and call run(argv, stdout) to use it in-process: file names are
taken relative to the current directory, console text goes to stdout (a
list that receives strings), and the exit status is returned.
"""

import decimal
import math
import os
import re
import struct
import sys
import time

# ---------------------------------------------------------------------------
# Shared values

MISSING = struct.unpack('>d', bytes.fromhex('40F869FFD70A3D71'))[0]

OMIT, CONTINUOUS, INTEGER, NUMBERCODED, STRUCTURED, ENLISTED, ORDERED = range(7)

TYPE_WORDS = {
    'omit': OMIT,
    'omitt': OMIT,
    'continuous': CONTINUOUS,
    'integer': INTEGER,
    'numbercoded': NUMBERCODED,
    'structured': STRUCTURED,
}

INT32_MIN = -2 ** 31
INT32_MAX = 2 ** 31 - 1

# The decimal grammar of numbers in data files: leading white space, sign,
# digits with an optional point, optional exponent.  Nothing else.
NUMBER_RE = re.compile(r'[ \t\n\v\f\r]*[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?\Z')
ATOI_RE = re.compile(r'[ \t\n\v\f\r]*([+-]?\d+)')


class ProcessExit(Exception):
    """Ends the modelled process with a status (exit() of the program)."""

    def __init__(self, status):
        Exception.__init__(self, status)
        self.status = status


def to_float32(x):
    try:
        return struct.unpack('<f', struct.pack('<f', x))[0]
    except OverflowError:
        return math.copysign(math.inf, x)


def atoi(text):
    m = ATOI_RE.match(text)
    if not m:
        return 0
    v = int(m.group(1))
    if v < INT32_MIN or v > INT32_MAX:
        return 0  # out of range: taken as no number at all
    return v


HEX_FLOAT_RE = re.compile(r'0[xX](?:[0-9a-fA-F]+\.?[0-9a-fA-F]*|\.[0-9a-fA-F]+)(?:[pP][+-]?\d+)?')
DECIMAL_RE = re.compile(r'(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?')


def atof(text):
    """The C library's atof: the longest prefix that makes a number, with
    the infinity, not-a-number and hexadecimal forms; 0 without one."""
    i = 0
    while i < len(text) and text[i] in ' \t\n\v\f\r':
        i += 1
    sign = 1.0
    if i < len(text) and text[i] in '+-':
        if text[i] == '-':
            sign = -1.0
        i += 1
    rest = text[i:]
    low = rest.lower()
    if low.startswith('inf'):
        return sign * math.inf
    if low.startswith('nan'):
        return math.copysign(math.nan, sign)
    m = HEX_FLOAT_RE.match(rest)
    if m:
        try:
            return sign * float.fromhex(m.group(0))
        except OverflowError:
            return sign * math.inf
    m = DECIMAL_RE.match(rest)
    if m:
        return sign * float(m.group(0))
    return 0.0


def trunc32(v):
    t = math.trunc(v)
    if t < INT32_MIN or t > INT32_MAX:
        t = INT32_MIN
    return t


def cformat_g(v):
    """printf("%g")."""
    if math.isnan(v):
        return '-nan' if math.copysign(1.0, v) < 0 else 'nan'
    return '%g' % v


def shortest_text(x):
    """A number as C++ std::to_chars writes a double without a format: the
    fewest characters that read back as exactly x, in fixed or scientific
    notation, whichever is shorter (fixed on a tie): the digits of repr, but
    for a whole number in fixed notation all its exact digits."""
    if x == 0:
        return '-0' if math.copysign(1.0, x) < 0 else '0'
    _, digit_tuple, exp = decimal.Decimal(repr(abs(x))).normalize().as_tuple()
    digits = ''.join(str(d) for d in digit_tuple)
    e = len(digits) - 1 + exp  # the power of ten of the first digit
    sci = digits[0] + ('.' + digits[1:] if len(digits) > 1 else '') + 'e' + ('-' if e < 0 else '+') + '%02d' % abs(e)
    if e < 0:
        fixed = '0.' + '0' * (-e - 1) + digits
    elif len(digits) <= e + 1:
        fixed = '%d' % abs(x)  # a whole number has its exact digits, as many either way
    else:
        fixed = digits[:e + 1] + '.' + digits[e + 1:]
    return ('-' if x < 0 else '') + (fixed if len(fixed) <= len(sci) else sci)


def cut_point(below, above):
    """The middle of two adjacent values met, as lem places a cut."""
    middle = (below + above) / 2
    if math.isinf(middle) or math.isnan(middle):
        middle = below / 2 + above / 2
    if not middle > below or middle > above:
        middle = above
    return middle


def file_identity(path):
    st = os.stat(path)
    return (st.st_dev, st.st_ino)


def read_text_file(path):
    """Reads a file as 8-bit text; CR LF counts as one line end."""
    with open(path, 'rb') as f:
        data = f.read()
    if data.startswith(b'\xef\xbb\xbf'):
        # a UTF-8 byte order mark at the start is passed over
        data = data[3:]
    return data.decode('latin-1').replace('\r\n', '\n')


# ---------------------------------------------------------------------------
# File names: '\\', ':' and '/' separate directories.

SEPARATORS = '\\:/'


class FileName:
    def __init__(self, path=''):
        self.path = path
        self.parse()

    def parse(self):
        self.sep_pos = max(self.path.rfind(c) for c in SEPARATORS)
        self.dot_pos = self.path.rfind('.')
        if self.sep_pos >= 0 and self.dot_pos >= 0 and self.dot_pos < self.sep_pos:
            self.dot_pos = -1

    def set_extension(self, ext):
        dotted = ext if ext.startswith('.') else '.' + ext
        if self.dot_pos == -1:
            self.path = self.path + dotted
        else:
            self.path = self.path[:self.dot_pos] + dotted
        self.parse()

    def set_default_extension(self, ext):
        if self.dot_pos == -1:
            self.set_extension(ext)

    def directory(self):
        if self.sep_pos < 0:
            return ''
        d = self.path[:self.sep_pos]
        if self.path[self.sep_pos] == ':':
            d += ':'
        return d

    def name_with_extension(self):
        return self.path[self.sep_pos + 1:]

    def strip_directory(self):
        self.path = self.name_with_extension()
        self.parse()

    def set_directory(self, d):
        if d == '':
            self.strip_directory()
            return
        if d[-1] in SEPARATORS:
            self.path = d + self.name_with_extension()
        else:
            self.path = d + '/' + self.name_with_extension()
        self.parse()


# printf templates: at most one integer conversion (flags, width and
# precision allowed) and any number of "%%".
TEMPLATE_CONV_RE = re.compile(r'%([-+ #0]*)(\d*)(?:\.(\d*))?([diouxX])')


def format_integer(flags, width, precision, conv, number):
    """One integer conversion as the C library writes it."""
    base = {'o': 8, 'x': 16, 'X': 16}.get(conv, 10)
    digits = ''
    n = number
    while n:
        digits = '0123456789abcdef'[n % base] + digits
        n //= base
    if conv == 'X':
        digits = digits.upper()
    if precision is None:
        digits = digits or '0'
    else:
        digits = digits.rjust(precision, '0')
    if '#' in flags and conv == 'o' and not digits.startswith('0'):
        digits = '0' + digits
    prefix = ''
    if conv in 'di':
        if '+' in flags:
            prefix = '+'
        elif ' ' in flags:
            prefix = ' '
    if '#' in flags and conv in 'xX' and number:
        prefix = '0' + conv
    body = prefix + digits
    if len(body) >= width:
        return body
    if '-' in flags:
        return body.ljust(width)
    if '0' in flags and precision is None:
        return prefix + digits.rjust(width - len(prefix), '0')
    return body.rjust(width)


def template_is_valid(template):
    conversions = 0
    i = 0
    while i < len(template):
        if template[i] != '%':
            i += 1
            continue
        if template.startswith('%%', i):
            i += 2
            continue
        m = TEMPLATE_CONV_RE.match(template, i)
        if not m:
            return False
        conversions += 1
        i = m.end()
    return conversions <= 1


def format_template(template, number):
    out = []
    i = 0
    while i < len(template):
        c = template[i]
        if c != '%':
            out.append(c)
            i += 1
            continue
        if template.startswith('%%', i):
            out.append('%')
            i += 2
            continue
        m = TEMPLATE_CONV_RE.match(template, i)
        # widths beyond any file name's length only make the name too long
        precision = None if m.group(3) is None else min(int(m.group(3) or '0'), 1000)
        width = min(int(m.group(2) or '0'), 1000)
        out.append(format_integer(m.group(1), width, precision, m.group(4), number))
        i = m.end()
    return ''.join(out)


# ---------------------------------------------------------------------------
# The configuration file

class ConfigFile:
    HEADER_STOPS = ' \t\n#!|'
    KEY_STOPS = ':; \n\t!#|'
    SPACES = ' \t\n\v\f\r'

    def __init__(self, text):
        self.d = text
        self.section_pos = 0

    def _token(self, p, stops):
        d = self.d
        s = p
        while p < len(d) and d[p] not in stops:
            p += 1
        return d[s:p], p

    def _skip_line(self, p):
        d = self.d
        while p < len(d) and d[p] != '\n':
            p += 1
        if p < len(d):
            p += 1
        return p

    def find_section(self, name):
        p = 0
        while p < len(self.d):
            token, p = self._token(p, self.HEADER_STOPS)
            p = self._skip_line(p)
            if token == name:
                self.section_pos = p
                return True
        return False

    def get_value(self, key):
        d = self.d
        p = self.section_pos
        while p < len(d):
            token, p = self._token(p, self.KEY_STOPS)
            if token.startswith('*'):
                return ''
            if token != key:
                p = self._skip_line(p)
                continue
            if p < len(d):
                p += 1  # the separator, whatever it is
            while p < len(d) and d[p] in self.SPACES:
                p += 1
            s = p
            while p < len(d) and d[p] not in '|#!\n':
                p += 1
            return d[s:p].rstrip(self.SPACES)
        return ''


# ---------------------------------------------------------------------------
# Information system files

class AttributeEntry:
    def __init__(self, name, index):
        self.name = name
        self.index = index
        self.kind = OMIT
        self.is_decision = False
        self.values = []
        self.seen_values = []

    def value_count(self):
        return len(self.values)

    def value_text(self, v):
        if v == MISSING:
            return '?'
        k = self.kind
        if k == OMIT:
            if 0 <= v < len(self.seen_values):
                return self.seen_values[math.trunc(v)]
            return ''
        if k == CONTINUOUS:
            return cformat_g(v)
        if k in (INTEGER, NUMBERCODED):
            return '%d' % trunc32(v)
        if k == STRUCTURED:
            return ''
        if 0 <= v < len(self.values):
            return self.values[math.trunc(v)]
        return ''


EOF = ''


class Parser:
    """Reads one information system file (attribute and examples sections)."""

    def __init__(self, file_name, log):
        self.file_name = file_name
        self.log = log
        self.attributes = []
        self.decision_names = []
        self.rows = []
        self.attribute_count = 0
        self.decision_count = 0
        self.weight_count = 0
        self.example_count = 0
        self.line = 1
        self.has_missing = False
        self.has_continuous = False
        self.data = ''
        self.pos = 0

    # -- character stream
    def getc(self):
        if self.pos >= len(self.data):
            self.pos = len(self.data) + 1  # remember that the end was read
            return EOF
        c = self.data[self.pos]
        self.pos += 1
        return c

    def ungetc(self, c):
        if c != EOF:
            self.pos -= 1
        else:
            self.pos = len(self.data)

    def peek(self):
        c = self.getc()
        self.ungetc(c)
        return c

    def at_end(self):
        return self.pos >= len(self.data)

    def read_run(self, stops):
        s = self.pos
        d = self.data
        p = self.pos
        while p < len(d) and d[p] not in stops:
            p += 1
        self.pos = p
        return d[s:p]

    def skip_comment(self):
        """Passes over a comment up to and including its newline."""
        while True:
            c = self.getc()
            if c == '\n':
                self.line += 1
                return
            if c == EOF:
                return

    def skip_rest_of_line(self, in_comment=False):
        while True:
            c = self.getc()
            if in_comment:
                if c == '\n':
                    self.line += 1
                    return True
                if c == EOF:
                    return True
                continue
            if c in (' ', '\t'):
                continue
            if c in ('!', '#', '|'):
                in_comment = True
                continue
            if c == '.':
                c = self.getc()
                while c in (' ', '\t'):
                    c = self.getc()
                if c == '\n':
                    self.line += 1
                    return True
                continue  # that character is passed over unexamined
            if c == '\n':
                self.line += 1
                return True
            self.ungetc(c)
            return False

    # -- whole file
    def read_information_system(self):
        self.line = 1
        try:
            self.data = read_text_file(self.file_name)
        except OSError:
            self.log("Error: Missing data file %s.\n" % self.file_name)
            return False
        self.pos = 0

        # the attribute header
        while True:
            c = self.getc()
            if c == EOF:
                self.log("Error: Missing ATTRIBUTES section in file %s.\n" % self.file_name)
                return False
            if c in ('!', '#', '|'):
                self.skip_comment()
            elif c == '*':
                c = self.getc()
                if c != '*':
                    if c == '\n':
                        self.line += 1
                    continue
                while self.peek() in (' ', '\t', '\n', '\v', '\f', '\r'):
                    if self.getc() == '\n':
                        self.line += 1
                word = self.read_run(' \t\n\v\f\r')
                if word == 'ATTRIBUTES':
                    break
            elif c == '\n':
                self.line += 1

        # rest of the header line
        self.skip_rest_of_line()

        if not self.read_attributes():
            return False
        if self.attribute_count == 0:
            # rows could never be read
            self.log("Error: No attribute declared in file %s.\n" % self.file_name)
            return False

        # the examples header, searched from the start
        self.pos = 0
        self.line = 1
        opened = {file_identity(self.file_name)}
        self.inputs = [(file_identity(self.file_name), self.file_name)]
        if not self.find_examples_header():
            return False
        while True:
            if not self.skip_rest_of_line():
                # other text on the header line
                if self.at_end():
                    self.log("Error: Unexpected end of file.\n")
                else:
                    self.log("Error: Unexpected text after examples header at line %d.\n" % self.line)
                return False
            c = self.getc()
            if c == '*':
                # an include line: passed over up to the first ':', across
                # line ends; the rest of that line names the file (none when
                # the file ends first)
                while c != ':' and c != EOF:
                    c = self.getc()
                name = ''
                if c == ':':
                    name = self.read_run('\n')
                    self.getc()
                self.log("Including examples section from: %s.\n" % name)
                self.line = 1
                try:
                    self.data = read_text_file(name)
                    identity = file_identity(name)
                except OSError:
                    self.log("Error: Cannot open include file: %s.\n" % name)
                    return False
                if identity in opened:
                    self.log("Error: Include cycle: file %s includes itself.\n" % name)
                    return False
                opened.add(identity)
                self.inputs.append((identity, name))
                self.pos = 0
                if not self.find_examples_header():
                    return False
                continue
            self.ungetc(c)
            return self.read_examples()

    def find_examples_header(self):
        while True:
            c = self.getc()
            if c == EOF:
                self.log("Error: Missing EXAMPLES section in file %s\n" % self.file_name)
                return False
            if c in ('!', '#', '|'):
                self.skip_comment()
            elif c == '*':
                c = self.getc()
                if c != '*':
                    if c == '\n':
                        self.line += 1
                    continue
                word = self.read_run(' \t\n:')
                if word == 'EXAMPLES':
                    return True
            elif c == '\n':
                self.line += 1

    # -- attribute section
    def read_attributes(self):
        if self.at_end():
            self.log("Error: Unexpected end of file.\n")
            return False
        result = True
        while True:
            self.read_run_of(' \t')
            word = self.read_run(' \t:\n!#|')
            if word.startswith('**'):
                if not result:
                    self.log("Error: Unexpected text after declaration at line %d.\n" % self.line)
                    return False
                break
            if word == '':
                c = self.peek()
                if c == EOF:
                    self.log("Error: Unexpected end of file.\n")
                    return False
                if c == ':':
                    self.log("Error: Missing attribute name at line %d.\n" % self.line)
                    return False
                result = self.skip_rest_of_line()
                continue
            is_decision = word == 'decision'
            if is_decision:
                self.decision_count += 1
                self.decision_names.insert(0, '')
                entry = None
            else:
                entry = AttributeEntry(word, self.attribute_count)
                self.attributes.append(entry)
            c = self.getc()
            if c != ':':
                self.log("':' is missing at line %d.\n" % self.line)
                return False
            saw_blank = False
            while True:
                c = self.getc()
                if c in (' ', '\t'):
                    saw_blank = True
                    continue
                if c == '\\' and saw_blank:
                    if self.skip_rest_of_line():
                        saw_blank = False  # the next line needs its own blank
                        continue
                    c = self.getc()
                break
            if is_decision and (c in ('(', '[', '<', EOF) or c in ' \t:\n!#|'):
                self.log("Error: Attribute name expected in decision declaration at line %d.\n" % self.line)
                return False
            if c == '(':
                type_word = self.read_run(')')
                self.line += type_word.count('\n')
                if type_word in TYPE_WORDS:
                    entry.kind = TYPE_WORDS[type_word]
                else:
                    self.log("Warning: Type '%s' is not a valid attribute type\n" % type_word)
                    entry.kind = OMIT
                if entry.kind == CONTINUOUS:
                    self.has_continuous = True
                if self.getc() != ')':
                    self.log("Error: ')' expected at line %d.\n" % self.line)
                    return False
                self.attribute_count += 1
                result = self.skip_rest_of_line()
            elif c in ('[', '<'):
                close = ']' if c == '[' else '>'
                if not self.read_value_list(entry, close):
                    return False
                entry.kind = ENLISTED if c == '[' else ORDERED
                self.attribute_count += 1
                result = self.skip_rest_of_line()
            elif not is_decision:
                self.log("Error: Unknown attribute type at line %d.\n" % self.line)
                return False
            else:
                name = c + self.read_run(' \t:\n!#|')
                self.decision_names[0] = name
        # mark the decision attributes, newest name first
        for name in self.decision_names:
            found = None
            for e in self.attributes:
                if e.name == name:
                    found = e
                    break
            if found is None:
                self.log("Warning: Attribute %s has not been found.\n" % name)
                break
            found.is_decision = True
        self.decision_names = []
        return True

    def read_run_of(self, chars):
        while self.pos < len(self.data) and self.data[self.pos] in chars:
            self.pos += 1

    def read_value_list(self, entry, close):
        entry.values = []
        stops = ' \t\n,\\]' + ('>' if close == '>' else '')
        while True:
            v = self.read_run(stops)
            if v:
                entry.values.append(v)
            c = self.getc()
            if c in (',', ' ', '\t'):
                continue
            if c == close:
                return True
            if c == ']' and close == '>':
                continue
            if c == '\\':
                if self.skip_rest_of_line():
                    continue
                v = self.read_run(stops)
                if v:
                    entry.values.append(v)
            self.log("Error: ',' or '%s' or '\\' expected at line %d.\n" % (close, self.line))
            return False

    # -- examples section
    VALUE_STOPS = ', \t\\!#|\n\r'

    def read_examples(self):
        if self.at_end():
            self.log("Error: Unexpected end of file.\n")
            return False
        n = self.attribute_count
        row = []
        self.rows = [row]
        while True:
            text = self.read_run(self.VALUE_STOPS)
            if text.startswith('**') or (text == '' and self.at_end()):
                break
            if text:
                ok, v = self.convert_value(text, len(row))
                if not ok:
                    return False
                if v == MISSING:
                    self.has_missing = True
                row.append(v)
            c = self.getc()
            while c in (' ', '\t', ',', '\r'):
                c = self.getc()
            if c in ('!', '#', '|', '\\'):
                self.skip_comment()
                if len(row) == n:
                    row = []
                    self.rows.append(row)
            elif c == '\n' or c == EOF:
                if 2 <= len(row) < n:
                    self.log("Error: Too few values (%d vs. required %d) in line %d.\n"
                             % (len(row), n, self.line))
                    return False
                if c == '\n':
                    self.line += 1
                if len(row) == n:
                    row = []
                    self.rows.append(row)
            else:
                if len(row) == n:
                    self.log("Error: Too much values (%d vs. required %d) in line %d.\n"
                             % (n, n, self.line))
                    return False
                self.ungetc(c)
        self.rows.pop()
        self.log_summary()
        return True

    def log_summary(self):
        self.example_count = len(self.rows)
        self.log("%d examples described by %d attributes, %d decisions, %d weights\n"
                 % (self.example_count, self.attribute_count - self.decision_count - self.weight_count,
                    self.decision_count, self.weight_count))

    def convert_value(self, text, position):
        if text == '?':
            return True, MISSING
        e = self.attributes[position]
        k = e.kind
        if k == OMIT:
            if text in e.seen_values:
                return True, float(e.seen_values.index(text))
            e.seen_values.append(text)
            return True, float(len(e.seen_values) - 1)
        if k in (CONTINUOUS, INTEGER, NUMBERCODED):
            v = None
            if NUMBER_RE.match(text):
                v = float(text)
                if math.isinf(v) and k != NUMBERCODED:
                    v = None
            if v is not None and k == INTEGER:
                t = math.trunc(v)
                v = float(t) if INT32_MIN <= t <= INT32_MAX else None
            if v is not None and k == NUMBERCODED:
                t = int(ATOI_RE.match(text).group(1)) if ATOI_RE.match(text) else 0
                v = float(t) if INT32_MIN <= t <= INT32_MAX else None
            if v is None:
                if k == CONTINUOUS:
                    fmt = "Error: Invalid value '%s' of continuous attribute '%s' (value no %d in line %d).\n"
                elif k == INTEGER:
                    fmt = "Error: Invalid value '%s' of integer attribute %s (value no %d in line %d).\n"
                else:
                    fmt = "Error: Invalid value '%s' of numbercoded attribute %s (value no %d in line %d).\n"
                self.log(fmt % (text, e.name, position + 1, self.line))
                return False, None
            return True, v
        if k == STRUCTURED:
            self.log("Error: Unimplemented type STRUCTURED.\n")
            return False, None
        if text in e.values:
            return True, float(e.values.index(text))
        self.log("Error: Unknown value '%s' of enlisted or ordered attribute '%s' (value no %d in line %d).\n"
                 % (text, e.name, position + 1, self.line))
        return False, None


# ---------------------------------------------------------------------------
# Object sets are plain Python sets of positions; their universe size is
# known to every caller.

def format_set(s):
    return '{' + ', '.join('%d' % (i + 1) for i in sorted(s)) + '}'


# ---------------------------------------------------------------------------
# Data system: atoms, concepts, approximations, boundary classes

class DataSystem:
    def __init__(self, infos, examples, out):
        self.infos = infos
        self.examples = examples
        self.n = len(examples)
        self.out = out
        self.decision = -1
        self.concept_values = []
        self.alpha = 0.0
        self.beta = 1.0
        self.vpm = False
        self.atom_of = [0] * self.n
        self.atom_count = 0

    def set_decision_attribute(self, name):
        idx = -1
        for j, info in enumerate(self.infos):
            if info.name == name:
                idx = j
                break
        if idx < 0:
            self.out("Cannot find %s attribute\n" % name)
            raise ProcessExit(1)
        self.decision = idx
        info = self.infos[idx]
        if info.kind in (ENLISTED, ORDERED):
            self.concept_values = [float(i) for i in range(info.value_count())]
        else:
            vals = []
            for ex in self.examples:
                v = ex[idx]
                if not any(v == w for w in vals):
                    vals.append(v)
            vals.sort()
            self.concept_values = vals

    def is_condition(self, j):
        info = self.infos[j]
        return not info.is_decision and info.kind != OMIT

    def form_atoms(self):
        conds = [j for j in range(len(self.infos)) if self.is_condition(j)]
        atom_of = [0] * self.n
        nxt = 1
        for i in range(self.n):
            if atom_of[i]:
                continue
            atom_of[i] = nxt
            for j in range(i + 1, self.n):
                if atom_of[j] == 0 and all(self.examples[i][k] == self.examples[j][k] for k in conds):
                    atom_of[j] = nxt
            nxt += 1
        self.atom_of = atom_of
        self.atom_count = nxt - 1

    def count_table(self, concept_value):
        """Per atom, the examples whose decision equals the concept value
        exactly; None counts every example (the totals)."""
        counts = [0] * (self.atom_count + 1)
        for i in range(self.n):
            if concept_value is None or self.examples[i][self.decision] == concept_value:
                counts[self.atom_of[i]] += 1
        return counts

    def lower_approximation(self, i):
        totals = self.count_table(None)
        counts = self.count_table(self.concept_values[i])
        admitted = set()
        for a in range(1, self.atom_count + 1):
            if counts[a] / totals[a] >= self.beta:
                admitted.add(a)
        return set(x for x in range(self.n) if self.atom_of[x] in admitted)

    def concept_objects(self, i):
        cv = self.concept_values[i]
        return set(x for x in range(self.n) if self.examples[x][self.decision] == cv)

    def compute_boundaries(self):
        self.counts = [self.count_table(cv) for cv in self.concept_values]
        totals = self.count_table(None)
        cls = [-1] * (self.atom_count + 1)
        nxt = 1
        for a in range(1, self.atom_count + 1):
            if cls[a] != -1:
                continue
            if any(c[a] == totals[a] for c in self.counts):
                cls[a] = 0
                continue
            cls[a] = nxt
            for b in range(a + 1, self.atom_count + 1):
                if cls[b] != -1:
                    continue
                differs = any((c[a] == 0) != (c[b] == 0) for c in self.counts)
                if not differs:
                    cls[b] = nxt
            nxt += 1
        self.atom_class = cls
        return nxt

    def boundary_objects(self, k):
        return set(x for x in range(self.n) if self.atom_class[self.atom_of[x]] == k)

    def boundary_concepts(self, k):
        for a in range(1, self.atom_count + 1):
            if self.atom_class[a] == k:
                return set(i for i, c in enumerate(self.counts) if c[a] > 0)
        return set()


# ---------------------------------------------------------------------------
# Selectors, rules and the LEM2 covering

class Selector:
    """A condition: attribute = value, or, as an interval of a numeric
    attribute, lower <= value < upper (None: no such end)."""

    def __init__(self, attribute, value, block, lower=None, upper=None, interval=False):
        self.attribute = attribute
        self.value = value
        self.block = block
        self.active = False
        self.goal_count = 0
        self.interval = interval
        self.lower = lower
        self.upper = upper

    def text(self, info):
        if not self.interval:
            return info.value_text(self.value)
        return ((shortest_text(self.lower) if self.lower is not None else '') + '..' +
                (shortest_text(self.upper) if self.upper is not None else ''))


class Rule:
    def __init__(self, n):
        self.n = n
        self.conditions = []  # [selector, active]
        self.block = set(range(n))
        self.active = True

    def compute_block(self):
        b = set(range(self.n))
        for sel, on in self.conditions:
            if on:
                b &= sel.block
        self.block = b
        return b

    def drop_redundant_conditions(self, goal):
        for c in self.conditions:
            if c[1]:
                c[1] = False
                if not self.compute_block() <= goal:
                    c[1] = True
        return self.compute_block()

    def active_conditions(self):
        return [sel for sel, on in self.conditions if on]


class RuleSet:
    def __init__(self, n):
        self.n = n
        self.rules = []

    def covered(self):
        c = set()
        for r in self.rules:
            if r.active:
                c |= r.block
        return c

    def prune(self, goal):
        for r in self.rules:
            r.active = False
            if self.covered() != goal:
                r.active = True


class Model:
    """One run of the program."""

    def __init__(self, out):
        self.out = out  # list receiving console text
        self.log_file = None
        self.intervals = False  # numeric attributes give intervals

    def write(self, text):
        self.out.append(text)

    def log(self, text):
        self.write(text)
        if self.log_file is not None:
            self.log_file.write(text.encode('latin-1'))
            self.log_file.flush()

    # -- the covering
    def candidates(self, goal):
        if self.intervals:
            return self.interval_candidates(goal)
        cands = []
        for i in sorted(goal):
            for j, info in enumerate(self.infos):
                if info.is_decision or info.kind == OMIT:
                    continue
                v = self.examples[i][j]
                if any(c.attribute == j and c.value == v for c in cands):
                    continue
                block = set(x for x in range(self.n) if self.examples[x][j] == v)
                cands.append(Selector(j, v, block))
        return cands

    def values_met(self, j):
        """The values met of attribute j, increasing ("?" is none)."""
        return sorted(set(ex[j] for ex in self.examples if ex[j] != MISSING and ex[j] == ex[j]))

    def interval_candidates(self, goal):
        """The pairs of goal's examples, as without intervals, except that a
        numeric attribute with two values met or more gives only (a = ?);
        then for each such attribute, cut by cut, the interval below the cut
        and the one at or above it."""
        met = {}
        for j, info in enumerate(self.infos):
            if not info.is_decision and info.kind in (CONTINUOUS, INTEGER, NUMBERCODED):
                values = self.values_met(j)
                if len(values) >= 2:
                    met[j] = values
        cands = []
        for i in sorted(goal):
            for j, info in enumerate(self.infos):
                if info.is_decision or info.kind == OMIT:
                    continue
                v = self.examples[i][j]
                if j in met and v != MISSING:
                    continue
                if any(not c.interval and c.attribute == j and c.value == v for c in cands):
                    continue
                block = set(x for x in range(self.n) if self.examples[x][j] == v)
                cands.append(Selector(j, v, block))
        for j in sorted(met):
            values = met[j]
            for t in range(len(values) - 1):
                c = cut_point(values[t], values[t + 1])
                col = [ex[j] for ex in self.examples]
                below = set(x for x in range(self.n) if col[x] != MISSING and col[x] < c)
                above = set(x for x in range(self.n) if col[x] != MISSING and col[x] >= c)
                cands.append(Selector(j, c, below, upper=c, interval=True))
                cands.append(Selector(j, c, above, lower=c, interval=True))
        return cands

    def merge_intervals(self, rule):
        """The intervals a rule holds on one attribute become one, their
        intersection, at the place of the attribute's first."""
        merged = []
        done = set()
        for sel, on in rule.conditions:
            if not sel.interval:
                merged.append([sel, on])
                continue
            if sel.attribute in done:
                continue
            done.add(sel.attribute)
            same = [s for s, _ in rule.conditions if s.interval and s.attribute == sel.attribute]
            lowers = [s.lower for s in same if s.lower is not None]
            uppers = [s.upper for s in same if s.upper is not None]
            block = set(range(self.n))
            for s in same:
                block &= s.block
            merged.append([Selector(sel.attribute, None, block, max(lowers) if lowers else None,
                                    min(uppers) if uppers else None, True), True])
        rule.conditions = merged

    def condition_text(self, rule):
        return ' & '.join('%s = %s' % (self.infos[s.attribute].name, s.text(self.infos[s.attribute]))
                          for s in rule.active_conditions())

    def local_covering(self, goal, what):
        n = self.n
        result = RuleSet(n)
        g = set(goal)
        cands = self.candidates(goal)
        while g:
            relevant = []
            for c in cands:
                c.goal_count = len(c.block & g)
                if c.goal_count > 0:
                    c.active = False
                    relevant.append(c)
            rule = Rule(n)
            while True:
                best = None
                best_count = 0
                for e in relevant:
                    if e is None or e.active:
                        continue
                    if e.interval and rule.block <= e.block:
                        continue  # it cannot narrow the rule
                    if e.goal_count > best_count:
                        best, best_count = e, e.goal_count
                    elif e.goal_count == best_count and best_count > 0 and len(e.block) < len(best.block):
                        best = e
                if best is None:
                    self.log("Warning: No condition left to cover the rest of %s; its rules are kept unpruned.\n"
                             % what)
                    return result
                best.active = True
                rule.conditions.append([best, True])
                g &= best.block
                for k, e in enumerate(relevant):
                    if e is None:
                        continue
                    e.goal_count = len(e.block & g)
                    if e.goal_count == 0:
                        relevant[k] = None
                if rule.compute_block() <= goal:
                    break
            if self.intervals:
                self.merge_intervals(rule)
            rule.drop_redundant_conditions(goal)
            self.write(self.condition_text(rule) + '\n')
            rule.active = True
            result.rules.append(rule)
            g = goal - result.covered()
        result.prune(goal)
        return result

    # -- printing
    def print_rules(self, f, ruleset, x, concepts):
        dinfo = self.infos[self.decision]
        k = len(self.concept_values)
        for rule in ruleset.rules:
            if not rule.active:
                continue
            parts = ['rule %u. ' % self.rule_counter]
            self.rule_counter += 1
            parts.append(' & '.join('(%s = %s)' % (self.infos[s.attribute].name, s.text(self.infos[s.attribute]))
                                    for s in rule.active_conditions()))
            parts.append(' => ')
            parts.append(' OR '.join('(%s = %s)' % (dinfo.name, dinfo.value_text(self.concept_values[j]))
                                     for j in sorted(concepts)))
            parts.append('; ')
            nn = len(rule.block)
            m = len(x & rule.block)
            p1 = m * 100.0 / len(x) if len(x) else 0.0
            p2 = m * 100.0 / nn if nn else 0.0
            parts.append('[%d, %d, %.2f%%, %.2f%%]' % (nn, m, p1, p2))
            dist = []
            for j in range(k):
                cv = self.concept_values[j]
                dist.append(set(e for e in rule.block if self.examples[e][self.decision] == cv))
            parts.append('[' + ', '.join('%u' % len(s) for s in dist) + ']\n[')
            parts.append(', '.join(format_set(s) for s in dist) + ']\n')
            f.append(''.join(parts))

    # -- the program
    def main(self, argv):
        self.write("lem: Tessaly 1.00 (build 2000-06-27)\n\n")
        if len(argv) < 2:
            self.write("Missing configuration file\nUsage: RIR config_file[.cfg]\n")
            return 1
        if argv[1] in ('--help', '-h', '--version'):
            # the help text itself is not modelled
            return 0
        cfg_name = FileName(argv[1])
        cfg_name.set_default_extension('cfg')
        log_name = FileName(argv[0])
        log_name.set_extension('log')
        log_name.set_directory(cfg_name.directory())
        try:
            self.log_file = open(log_name.path, 'wb')
        except OSError:
            self.write("Error: Cannot open RIR log file %s.\n" % log_name.path)
            return 1
        try:
            cfg = ConfigFile(read_text_file(cfg_name.path))
            self.config_inputs = [(file_identity(cfg_name.path), cfg_name.path)]
        except OSError:
            self.write("File not found %s\n" % cfg_name.path)
            raise ProcessExit(1)
        if not cfg.find_section('*RIR'):
            self.log("Error: *RIR section not found\n")
            return 1
        templates = []
        for key in ('in', 'out'):
            value = cfg.get_value(key)
            if not template_is_valid(value):
                self.log("Error: Invalid template of %s parameter (%s).\n" % (key, value))
                return 1
            template = FileName(value)
            template.set_default_extension('isf')
            templates.append(template)
        in_template, out_template = templates
        passes = atoi(cfg.get_value('passes'))
        if passes <= 0:
            self.log("Invalid value of %s parameter (%i).\n" % ('passes', passes))
            return 1
        decision_name = cfg.get_value('decision')
        numeric = cfg.get_value('numeric')
        if numeric not in ('', 'values', 'intervals'):
            self.log("Error: Invalid value of numeric parameter (%s).\n" % numeric)
            return 1
        self.intervals = numeric == 'intervals'
        vpm = cfg.find_section('*VPM')
        alpha = beta = 0.0
        if vpm:
            alpha = to_float32(atof(cfg.get_value('alpha')))
            beta = to_float32(atof(cfg.get_value('beta')))
            self.log("Using VPM with ALFA=%s, BETA=%s\n" % (cformat_g(alpha), cformat_g(beta)))
        for number in range(1, passes + 1):
            self.log("Pass: %u...\n" % number)
            self.run_pass(number, in_template, out_template, decision_name, vpm, alpha, beta)
        return 0

    def pass_file_name(self, template, number):
        name = format_template(template.path, number)
        if len(name) > 259:
            self.log("Error: File name made from template %s for pass %u is longer than 259 characters.\n"
                     % (template.path, number))
            raise ProcessExit(1)
        return name

    def run_pass(self, number, in_template, out_template, decision_name, vpm, alpha, beta):
        in_name = self.pass_file_name(in_template, number)
        parser = Parser(in_name, self.log)
        if not parser.read_information_system():
            self.log_file.close()
            self.log_file = None
            raise ProcessExit(1)
        infos = parser.attributes
        examples = [list(r) for r in parser.rows]
        if parser.has_missing:
            self.log("Warning: File contains missing value(s).\n")
        if parser.has_continuous:
            self.log("Warning: File contains continuous attribute(s).\n")
        if parser.decision_count == 0:
            self.log("Warning: There is no decision attribute.\n")
        self.infos = infos
        self.examples = examples
        self.n = len(examples)
        ds = DataSystem(infos, examples, self.write)
        ds.set_decision_attribute(decision_name)
        self.decision = ds.decision
        self.concept_values = ds.concept_values
        concept_count = len(ds.concept_values)
        if vpm:
            ds.alpha, ds.beta, ds.vpm = alpha, beta, True
        ds.form_atoms()
        start = time.process_time()
        exact = [None] * concept_count
        out_name = self.pass_file_name(out_template, number)
        self.write("Generating exact rules...\n")
        try:
            out_identity = file_identity(out_name)
        except OSError:
            out_identity = None
        for identity, name in parser.inputs + self.config_inputs:
            if identity == out_identity:
                self.log("Error: Rule file %s would overwrite input file %s.\n" % (out_name, name))
                raise ProcessExit(1)
        try:
            rule_file = open(out_name, 'wb')
        except OSError:
            self.log("Error: Cannot create rule file %s.\n" % out_name)
            raise ProcessExit(1)
        for i in range(concept_count):
            s = ds.lower_approximation(i)
            if s:
                self.write("Concept %d\n" % (i + 1))
                exact[i] = self.local_covering(s, 'concept %d' % (i + 1))
        boundary_count = 0
        approximate = []
        if not vpm:
            boundary_count = ds.compute_boundaries()
            if boundary_count > 1:
                self.write("Generating approximate rules...\n")
                approximate = [None] * boundary_count
                for k in range(1, boundary_count):
                    s = ds.boundary_objects(k)
                    if s:
                        self.log("Boundary %u\n" % k)
                        approximate[k] = self.local_covering(s, 'boundary %d' % k)
        elapsed = float(int((time.process_time() - start) * 1000) // 1000)
        self.write("The time was: %s s\n" % cformat_g(elapsed))

        f = []
        dinfo = infos[ds.decision]
        f.append("!\tLEM Single Local Covering\n")
        f.append("!\t%s\n" % in_name)
        f.append("!\tobjects = %d\n" % self.n)
        f.append("!\tattributes = %d\n" % len(infos))
        f.append("!\tdecision = %s\n" % dinfo.name)
        f.append("!\tclasses = {" + ', '.join(dinfo.value_text(v) for v in ds.concept_values) + "}\n")
        f.append("!\t%s\n" % time.ctime())
        f.append("!\tLEM2 Single Local Covering\n")
        f.append("!\tnumeric: intervals\n" if self.intervals else "!\tDefault parameters\n")
        f.append("!\t%s s\n!\n" % cformat_g(elapsed))
        self.rule_counter = 1
        for i in range(concept_count):
            if exact[i] is not None:
                self.print_rules(f, exact[i], ds.concept_objects(i), {i})
        if boundary_count > 1:
            f.append("! Approximate rules\n")
            for k in range(1, boundary_count):
                if approximate[k] is not None:
                    self.print_rules(f, approximate[k], ds.boundary_objects(k), ds.boundary_concepts(k))
        f.append("**END\n")
        rule_file.write(''.join(f).encode('latin-1'))
        rule_file.close()
        self.log("Total number of rules %u\n" % (self.rule_counter - 1))


def run(argv, out):
    """Runs the model with argv (argv[0] is the program's name); console text
    is appended to the list out; returns the exit status."""
    model = Model(out)
    try:
        return model.main(argv)
    except ProcessExit as e:
        return e.status
    finally:
        if model.log_file is not None:
            model.log_file.close()


def main():
    out = []
    status = run(['lem'] + sys.argv[1:], out)
    sys.stdout.buffer.write(''.join(out).encode('latin-1'))
    sys.stdout.flush()
    return status


if __name__ == '__main__':
    sys.exit(main())
