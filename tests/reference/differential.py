#!/usr/bin/env python3
"""Differential test: lem against the Python model in lem_reference.py.

Generates random small configurations and information system files, runs
the real program and the model on each in fresh temporary directories, and
compares the console output, the exit status, the log file and every rule
file byte for byte (the clock figures and the date line masked).  On a
mismatch it shrinks the case (drops passes, rows, attributes and
decorations while the mismatch persists) and prints the smallest one it
found with both outputs.

    differential.py --lem PATH [--count N] [--seed S] [--keep-going] [--threads N]
                    [--numeric values|intervals]

--threads sets LEM_THREADS for the real program, so that a run whose goals
are covered on several threads is held to the same output as the model (and
so as a run on one thread).

--numeric writes the key "numeric" into the configurations.  With values,
half of them say "numeric: values" and the other half have no key, the
cases being those generated without the option.  With intervals, numeric
attributes draw from wider pools of numbers, and nearly every configuration
says "numeric: intervals" (a few give a value that is neither, an error).
"""

import argparse
import difflib
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # leave no cache files in the source tree
sys.path.insert(0, HERE)
import lem_reference  # noqa: E402

CONFIG_NAME = 'test.cfg'

# ---------------------------------------------------------------------------
# Cases: a configuration and one table per pass, kept as structures so that
# the shrinker can take them apart.


class Attr:
    def __init__(self, name, decl, kind, pool):
        self.name = name
        self.decl = decl      # the text after "name: "
        self.kind = kind      # 'list', 'int', 'cont', 'numc', 'omit', 'struct'
        self.pool = pool      # value texts the generator draws from

    def copy(self):
        return Attr(self.name, self.decl, self.kind, list(self.pool))


class Row:
    def __init__(self, tokens, sep=' ', comment='', split=None, blank_before=False, indent=''):
        self.tokens = tokens
        self.sep = sep
        self.comment = comment
        self.split = split            # None, 'newline' (after the first value) or 'backslash'
        self.blank_before = blank_before
        self.indent = indent

    def copy(self):
        return Row(list(self.tokens), self.sep, self.comment, self.split, self.blank_before, self.indent)

    def render(self):
        toks = self.tokens
        out = ''
        if self.blank_before:
            out += '\n'
        out += self.indent
        if self.split == 'newline' and len(toks) > 1:
            out += toks[0] + '\n  ' + self.sep.join(toks[1:])
        elif self.split == 'backslash' and len(toks) > 2:
            out += self.sep.join(toks[:2]) + ' \\ continued\n' + self.sep.join(toks[2:])
        elif self.split == 'comment' and len(toks) > 2:
            out += self.sep.join(toks[:2]) + ' | continued\n\t' + self.sep.join(toks[2:])
        else:
            out += self.sep.join(toks)
        out += self.comment + '\n'
        return out


TABLE_TWISTS = [
    # accepted variations of the format
    'crlf', 'period', 'decl_continuation', 'list_continuation', 'text_before_header',
    'attr_header_comment', 'examples_header_comment', 'decision_nospace', 'tab_after_colon',
    'indent_decl', 'attr_blank_lines', 'comment_rows', 'lone_cr', 'no_final_newline',
    'include', 'mid_row_end', 'hash_comments', 'bare_empty', 'byte_order_mark',
    # faults
    'colon_space', 'bad_type_start', 'unclosed_list', 'examples_header_text',
    'no_attr_header', 'no_examples_header', 'type_space', 'structured', 'empty_after_header',
]
FAULT_TWISTS = TABLE_TWISTS[TABLE_TWISTS.index('colon_space'):]


class Table:
    def __init__(self):
        self.attrs = []
        self.decisions = []      # names in "decision:" lines, in file order
        self.decision_at = []    # line position of each, among the attributes
        self.rows = []
        self.lead_comment = False
        self.end_marker = True
        self.attr_comments = False
        self.twists = set()

    def copy(self):
        t = Table()
        t.attrs = [a.copy() for a in self.attrs]
        t.decisions = list(self.decisions)
        t.decision_at = list(self.decision_at)
        t.rows = [r.copy() for r in self.rows]
        t.lead_comment = self.lead_comment
        t.end_marker = self.end_marker
        t.attr_comments = self.attr_comments
        t.twists = set(self.twists)
        return t

    def decl_line(self, k, a):
        tw = self.twists
        decl = a.decl
        if 'type_space' in tw and k == 0 and decl.startswith('('):
            decl = '( ' + decl[1:-1] + ' )'
        if 'bad_type_start' in tw and k == len(self.attrs) - 1:
            decl = decl.strip('()[]<>')
        if 'unclosed_list' in tw and decl[0] in '[<' and k == len(self.attrs) - 1:
            decl = decl[:-1]
        if 'list_continuation' in tw and decl[0] in '[<' and ',' in decl:
            i = decl.index(',')
            decl = decl[:i + 1] + ' \\ more values\n   ' + decl[i + 1:]
        sep = ': '
        if 'tab_after_colon' in tw and k % 2 == 1:
            sep = ':\t'
        if 'decl_continuation' in tw and k == 0:
            sep = ': \\\n      '
        name = a.name
        if 'colon_space' in tw and k == len(self.attrs) - 1:
            name += ' '
        line = ('  ' if 'indent_decl' in tw and k % 2 == 0 else '') + name + sep + decl
        if 'period' in tw and k % 2 == 0:
            line += '.'
        if self.attr_comments and k % 2 == 0:
            line += '   %s about %s' % ('#' if 'hash_comments' in tw else '!', a.name)
        if 'attr_blank_lines' in tw and k == 1:
            line = '\n   \n' + line
        return line + '\n'

    def render_rows(self):
        out = []
        tw = self.twists
        if not self.rows:
            if 'empty_after_header' not in tw and 'bare_empty' not in tw:
                out.append('! no rows\n')
        for i, r in enumerate(self.rows):
            text = r.render()
            if 'lone_cr' in tw and i == 0 and ' ' in text:
                text = text.replace(' ', ' \r', 1)
            if 'comment_rows' in tw and i % 3 == 1:
                text = ('# between rows\n' if 'hash_comments' in tw else '! between rows\n') + text
            out.append(text)
        if 'mid_row_end' in tw and self.attrs:
            out.append(self.rows[0].tokens[0] + ' **' + '\n' if self.rows else '**\n')
        if self.end_marker and 'empty_after_header' not in tw:
            out.append('**END\n')
        return ''.join(out)

    def render(self, include_name='part.isf'):
        """The file's text and, with the include twist, the included file's."""
        tw = self.twists
        out = []
        if self.lead_comment:
            out.append('! generated table\n# second comment line\n')
        if 'no_attr_header' not in tw:
            header = '**ATTRIBUTES'
            if 'text_before_header' in tw:
                header = 'free text before the header: ' + header
            if 'attr_header_comment' in tw:
                header += '   ! declarations follow'
            out.append(header + '\n')
        for k, a in enumerate(self.attrs):
            for name, at in zip(self.decisions, self.decision_at):
                if at == k:
                    out.append(('decision:%s\n' if 'decision_nospace' in tw else 'decision: %s\n') % name)
            out.append(self.decl_line(k, a))
        if 'structured' in tw:
            out.append('s: (structured)\n')
        for name, at in zip(self.decisions, self.decision_at):
            if at >= len(self.attrs):
                out.append('decision: %s\n' % name)
        if 'no_examples_header' not in tw:
            header = '**EXAMPLES'
            if 'examples_header_comment' in tw:
                header += '  | rows follow'
            if 'examples_header_text' in tw:
                header += ': x'
            out.append(header + '\n')
        rows = self.render_rows()
        included = None
        if 'include' in tw:
            out.append('*include:%s\n' % include_name)
            included = '! rows of another file\n**EXAMPLES\n' + rows
        else:
            out.append(rows)
        text = ''.join(out)
        if 'no_final_newline' in tw and text.endswith('\n'):
            text = text[:-1]
        if 'crlf' in tw:
            text = text.replace('\n', '\r\n')
            if included is not None:
                included = included.replace('\n', '\r\n')
        if 'byte_order_mark' in tw:
            text = '\xef\xbb\xbf' + text
            if included is not None:
                included = '\xef\xbb\xbf' + included
        return text, included


CONFIG_TWISTS = ['crlf', 'eq_sep', 'value_next_line', 'indented_key', 'upper_key', 'second_rir',
                 'key_before_header', 'no_rir', 'unknown_section', 'vpm_empty', 'missing_out_dir',
                 'cfg_in_subdir', 'no_cfg_extension', 'missing_cfg', 'no_argument', 'missing_decision',
                 'dotted_template', 'slash_dot_template', 'header_comment', 'tab_sep', 'dot_slash_argument',
                 'byte_order_mark']


class Case:
    def __init__(self):
        self.in_template = 'data'
        self.out_template = 'rules'
        self.passes_text = '1'
        self.decision = 'd'
        self.vpm = None          # None or (alpha text or None, beta text or None)
        self.vpm_first = False
        self.numeric = None      # the value of the key "numeric"; None: no key
        self.key_sep = ':'
        self.cfg_comments = False
        self.tables = []         # one per pass; None for a file that is missing
        self.table_names = []
        self.twists = set()
        self.mutations = []

    def copy(self):
        c = Case()
        c.__dict__.update(self.__dict__)
        c.mutations = [(w, list(ops)) for w, ops in self.mutations]
        c.tables = [t.copy() if t is not None else None for t in self.tables]
        c.table_names = list(self.table_names)
        c.twists = set(self.twists)
        return c

    def config_path(self):
        return ('sub/' if 'cfg_in_subdir' in self.twists else '') + CONFIG_NAME

    def argv(self):
        if 'no_argument' in self.twists:
            return ['lem']
        path = self.config_path()
        if 'dot_slash_argument' in self.twists:
            path = './' + path
        if 'no_cfg_extension' in self.twists:
            path = path[:-len('.cfg')]
        return ['lem', path]

    def config_text(self):
        tw = self.twists
        s = self.key_sep
        if 'eq_sep' in tw:
            s = ' = '
        if 'tab_sep' in tw:
            s = '\t'
        rir = ['*RIR   ! run parameters\n' if 'header_comment' in tw else '*RIR\n']
        in_key = 'IN' if 'upper_key' in tw else 'in'
        if 'value_next_line' in tw:
            rir.append('%s%s\n\n    %s\n' % (in_key, s, self.in_template))
        else:
            rir.append('%s%s%s\n' % (in_key, s, self.in_template))
        out_t = self.out_template
        if 'missing_out_dir' in tw:
            out_t = 'nodir/' + out_t
        rir.append('out%s %s%s\n' % (s, out_t, '   ! the rule files' if self.cfg_comments else ''))
        if 'unknown_section' in tw:
            rir.append('*NOTES\n')
        rir.append('passes%s %s\n' % (s, self.passes_text))
        if 'missing_decision' not in tw:
            rir.append('%sdecision%s %s\n' % (' ' if 'indented_key' in tw else '', s, self.decision))
        if self.numeric is not None:
            rir.append('numeric%s %s\n' % (s, self.numeric))
        vpm = []
        if self.vpm is not None:
            vpm.append('*VPM\n')
            alpha, beta = self.vpm
            if 'vpm_empty' not in tw:
                if alpha is not None:
                    vpm.append('alpha: %s\n' % alpha)
                if beta is not None:
                    vpm.append('beta: %s%s\n' % (beta, ' # threshold' if self.cfg_comments else ''))
        head = ['! generated configuration\n\n'] if self.cfg_comments else []
        if 'key_before_header' in tw:
            head.append('passes: 7\ndecision: zz\n')
        if 'no_rir' in tw:
            rir[0] = '*RIRX\n'
        parts = vpm + rir if self.vpm_first else rir + vpm
        tail = []
        if 'second_rir' in tw:
            tail.append('*RIR\nin: other\nout: other\npasses: 9\ndecision: zz\n')
        text = ''.join(head + parts + tail)
        if 'crlf' in tw:
            text = text.replace('\n', '\r\n')
        if 'byte_order_mark' in tw:
            text = '\xef\xbb\xbf' + text
        return text

    def files(self):
        files = {}
        if 'missing_cfg' not in self.twists:
            files[self.config_path()] = self.config_text()
        for name, t in zip(self.table_names, self.tables):
            if t is not None:
                include_name = name.rsplit('.', 1)[0] + '_part.isf'
                text, included = t.render(include_name)
                files[name] = text
                if included is not None:
                    files[include_name] = included
        # byte-level damage: (file number, [(operation, place, character)])
        names = sorted(files)
        for which, ops in self.mutations:
            name = names[which % len(names)]
            text = files[name]
            for op, place, ch in ops:
                p = int(place * (len(text) + 1))
                if op == 'insert':
                    text = text[:p] + ch + text[p:]
                elif op == 'delete':
                    text = text[:p] + text[p + 1:]
                else:
                    text = text[:p]
            files[name] = text
        return files

    def describe(self):
        out = ['----- command line: %s -----\n' % ' '.join(self.argv())]
        for name, text in self.files().items():
            out.append('----- %s -----\n%s' % (name, text))
            if not text.endswith('\n'):
                out.append('\n<no newline at the end>\n')
        return ''.join(out)


# ---------------------------------------------------------------------------
# Generation

LIST_WORDS = ['lo', 'mid', 'hi', 'red', 'green', 'blue', 'a', 'b', 'c', 'x1', 'y2', 'no', 'yes']
INT_POOL = ['0', '1', '2', '3', '-3', '2.9', '1e1', '-0.5', '7', '12']
CONT_POOL = ['1.5', '2', '0.25', '-3.75', '1e3', '2.50', '1e-5', '123456789', '0.1', '3']
NUMC_POOL = ['2', '3.7', '1e1', '-4', '07', '5', '0']
OMIT_POOL = ['x', 'y', 'zz', 'w1']
# number texts at the edges of the grammar, valid and not
ODD_NUMBERS = ['+2', '.5', '5.', '1E2', '-0', '0x1A', 'inf', 'nan', '1e400', '3000000000', '-2147483648',
               '2147483647', '99999.99', '1e-7', '1234567', '1e', '1e+', '.', '-', '+.5e-1', '00012',
               '2147483648', '-2147483649', '1e10', '0.000123456', '-.5', '4.99999999']


def make_attr(rng, name, wide=False):
    a = make_plain_attr(rng, name)
    if a.kind in ('int', 'cont', 'numc') and rng.random() < 0.15:
        a.pool.append(rng.choice(ODD_NUMBERS))
    if wide and a.kind in ('int', 'cont', 'numc'):
        # more values met, so more cut points between them
        for _ in range(rng.randint(0, 8)):
            if a.kind == 'cont' and rng.random() < 0.7:
                a.pool.append(rng.choice(['%.2f', '%.1f', '%g', '%.3e']) % rng.uniform(-40, 40))
            else:
                a.pool.append(str(rng.randint(-20, 40)))
    return a


def make_plain_attr(rng, name):
    r = rng.random()
    if r < 0.35:
        vals = rng.sample(LIST_WORDS, rng.randint(2, 4))
        if rng.random() < 0.25:
            return Attr(name, '<%s>' % ', '.join(vals), 'list', vals)
        sep = rng.choice([', ', ',', ' '])
        return Attr(name, '[%s]' % sep.join(vals), 'list', vals)
    if r < 0.55:
        return Attr(name, '(integer)', 'int', rng.sample(INT_POOL, rng.randint(2, 4)))
    if r < 0.70:
        return Attr(name, '(continuous)', 'cont', rng.sample(CONT_POOL, rng.randint(2, 4)))
    if r < 0.80:
        return Attr(name, '(numbercoded)', 'numc', rng.sample(NUMC_POOL, rng.randint(2, 4)))
    word = rng.choice(['omit', 'omit', 'omitt', 'text', 'Integer'])
    return Attr(name, '(%s)' % word, 'omit', rng.sample(OMIT_POOL, rng.randint(1, 3)))


def make_decision_attr(rng, name):
    r = rng.random()
    if r < 0.6:
        vals = rng.sample(['yes', 'no', 'maybe', 'p', 'q', 'r'], rng.randint(2, 4))
        used = list(vals)
        if len(vals) > 2 and rng.random() < 0.3:
            used = vals[:-1]          # a declared value that no row uses
        if rng.random() < 0.1:
            return Attr(name, '<%s>' % ', '.join(vals), 'list', used)
        return Attr(name, '[%s]' % ', '.join(vals), 'list', used)
    if r < 0.9:
        pool = rng.sample(['1', '2', '3', '5', '0'], rng.randint(2, 4))
        if rng.random() < 0.3:
            pool.append('-1')
        if rng.random() < 0.3:
            pool.append('?')
        return Attr(name, '(integer)', 'int', pool)
    if r < 0.93:
        return Attr(name, '(numbercoded)', 'numc', rng.sample(['1', '2', '3.5', '4', '-1'], rng.randint(2, 3)))
    if r < 0.95:
        return Attr(name, '(continuous)', 'cont', rng.sample(['1', '2.5', '-1', '-1.5', '0.5', '3'], 3))
    if r < 0.97:
        return Attr(name, '(omit)', 'omit', rng.sample(['u', 'v', 'w', '?'], 2))
    if r < 0.985:
        return Attr(name, '[yes, yes, no]', 'list', ['yes', 'no'])
    if r < 0.99:
        return Attr(name, '<p]q, r>', 'list', ['p', 'q', 'r'])
    return Attr(name, '[]', 'list', ['?'])


def make_table(rng, all_omitted, wide=False):
    t = Table()
    # independent rows over several attributes give longer rules and pruning
    independent = rng.random() < 0.2
    ncond = rng.randint(3, 6) if independent else rng.randint(1, 6)
    names = ['a', 'b', 'c', 'e', 'f', 'g']
    conds = []
    for k in range(ncond):
        a = make_attr(rng, names[k], wide)
        if all_omitted:
            a = Attr(names[k], rng.choice(['(omit)', '(omitt)', '(word)']), 'omit',
                     rng.sample(OMIT_POOL, rng.randint(1, 3)))
        conds.append(a)
    dec = make_decision_attr(rng, 'd')
    pos = rng.randint(0, ncond)
    t.attrs = conds[:pos] + [dec] + conds[pos:]
    # decision declarations
    r = rng.random()
    if r < 0.75:
        t.decisions = ['d']
    elif r < 0.83:
        t.decisions = []
    elif r < 0.88:
        t.decisions = ['nosuch']
    elif r < 0.94:
        t.decisions = [rng.choice(names[:ncond])]
    else:
        t.decisions = ['d', 'nosuch'] if rng.random() < 0.5 else ['nosuch', 'd']
    t.decision_at = [rng.choice([len(t.attrs), len(t.attrs), 0, pos]) for _ in t.decisions]
    t.lead_comment = rng.random() < 0.2
    t.attr_comments = rng.random() < 0.2
    t.end_marker = rng.random() < 0.9
    add_table_twists(rng, t)
    # rows: a few distinct condition vectors, each used many times
    nrows = rng.choice([0, 1, 2, 3, 5, 8, 12, 20, 30, 40])
    nvec = rng.randint(1, 6)
    if rng.random() < 0.15:
        nrows = rng.randint(30, 60)
        nvec = rng.randint(8, 20)
    if independent:
        nrows = rng.randint(10, 50)
    vectors = [[rng.choice(a.pool) for a in t.attrs] for _ in range(nvec)]
    missing = rng.random() < 0.25
    style_sep = rng.choice([' ', '  ', '\t', ', ', ','])
    for _ in range(nrows):
        toks = list(rng.choice(vectors))
        if independent:
            toks = [rng.choice(a.pool) for a in t.attrs]
        toks[pos] = rng.choice(dec.pool)
        if missing:
            for k in range(len(toks)):
                if rng.random() < 0.1:
                    toks[k] = '?'
        row = Row(toks, sep=style_sep if rng.random() < 0.8 else rng.choice([' ', ',', ' , ']))
        x = rng.random()
        if x < 0.05:
            row.comment = ' ! note'
        elif x < 0.08:
            row.split = 'newline'
        elif x < 0.10:
            row.split = 'backslash'
        elif x < 0.12:
            row.split = 'comment'
        if rng.random() < 0.05:
            row.blank_before = True
        if rng.random() < 0.05:
            row.indent = '  '
        t.rows.append(row)
    # occasionally a fault in one row
    if t.rows and rng.random() < 0.08:
        row = rng.choice(t.rows)
        k = rng.randrange(len(row.tokens))
        fault = rng.choice(['few', 'many', 'value'])
        if fault == 'few':
            del row.tokens[k]
        elif fault == 'many':
            row.tokens.insert(k, row.tokens[k])
        else:
            kind = t.attrs[k].kind
            row.tokens[k] = {'list': 'zzz', 'int': '12x', 'cont': '1.2.3', 'numc': '4e'}.get(kind, 'q')
    return t


NUMERIC_FAULTS = ['Intervals', 'interval', 'value', 'intervals values', '1', 'VALUES']


def make_case(rng, numeric=None, side=None):
    """A random case; numeric: None, 'values' or 'intervals' (the option of the
    same name), with side the generator of the key in values mode, so that
    the cases stay those generated without the option."""
    c = make_plain_case(rng, numeric == 'intervals')
    if numeric == 'values':
        c.numeric = side.choice([None, 'values'])
    elif numeric == 'intervals':
        c.numeric = 'intervals' if rng.random() < 0.97 else rng.choice(NUMERIC_FAULTS)
    return c


def make_plain_case(rng, wide):
    c = Case()
    passes = 1 if rng.random() < 0.75 else rng.randint(2, 3)
    all_omitted = rng.random() < 0.07
    if passes > 1:
        c.in_template = rng.choice(['data%d', 'set%d.isf', 'data%02d'])
        c.out_template = rng.choice(['rules%d', 'out%d.txt', 'rules'])
    else:
        c.in_template = rng.choice(['data', 'data.isf', 'in/data', 'data%d'])
        c.out_template = rng.choice(['rules', 'rules.txt', 'r%d'])
    c.passes_text = str(passes)
    if rng.random() < 0.06:
        c.passes_text = rng.choice(['%dx' % passes, '+%d' % passes, '0', '-2', 'x', '', '0%d' % passes])
    if rng.random() < 0.05:
        c.out_template = rng.choice(['rules%%%d', 'r%3d', 'out %d.txt', 'r%-2dx', 'r%+d', 'r%05.3d', 'r%.2x',
                                     'r%o', 'r% i', 'r%X%%', 'r%%', 'r%s', 'r%d%d', 'r%', 'r%ld', 'r%5%', 'r%*d',
                                     'r%300d', 'r%.260d'])
    if rng.random() < 0.03:
        c.in_template = rng.choice(['data%03d', 'data%x', 'data%%%d', 'data%%', 'data%s', 'data%i%u', 'data%e'])
    c.decision = 'd' if rng.random() < 0.95 else rng.choice(['D', 'class'])
    if rng.random() < 0.3:
        beta = rng.choice(['0.5', '0.75', '0.8', '1.0', '0.0', '1.5', None, '.6', '0.8x', '2e-1', '-1', '0.33333',
                           '0x1p-1', 'nan', 'inf', '-nan', '1e40'])
        alpha = rng.choice(['0.1', '0', None, '0.15', '1e-3'])
        c.vpm = (alpha, beta)
        c.vpm_first = rng.random() < 0.3
    c.key_sep = rng.choice([':', ':', ':', ' ', ';'])
    c.cfg_comments = rng.random() < 0.2
    if rng.random() < 0.25:
        weights = {'missing_cfg': 0.1, 'no_argument': 0.1, 'no_rir': 0.3, 'missing_out_dir': 0.5}
        for _ in range(rng.randint(1, 2)):
            tw = rng.choice(CONFIG_TWISTS)
            if rng.random() < weights.get(tw, 1.0):
                c.twists.add(tw)
    if 'dotted_template' in c.twists:
        c.in_template = 'data.%d'
    if 'slash_dot_template' in c.twists:
        c.in_template = 'in.d/data%d'
    for p in range(1, passes + 1):
        template = c.in_template if '.' in c.in_template.split('/')[-1] else c.in_template + '.isf'
        try:
            name = template % p
        except (TypeError, ValueError):
            name = template.replace('%%', '%')
        c.table_names.append(name)
        if passes > 1 and p > 1 and rng.random() < 0.05:
            c.tables.append(None)
        else:
            c.tables.append(make_table(rng, all_omitted, wide))
    add_mutations(rng, c)
    return c


MUTATION_CHARACTERS = ' \t\n,!#|\\.*:[]<>()?\r'


def add_mutations(rng, c):
    """Now and then damages a file of the case at a few random places."""
    if rng.random() < 0.08:
        ops = []
        for _ in range(rng.randint(1, 4)):
            r = rng.random()
            op = 'insert' if r < 0.6 else 'delete' if r < 0.9 else 'cut'
            ops.append((op, rng.random(), rng.choice(MUTATION_CHARACTERS)))
        c.mutations.append((rng.randrange(1000), ops))


def add_table_twists(rng, t):
    accepted = [tw for tw in TABLE_TWISTS if tw not in FAULT_TWISTS]
    if rng.random() < 0.4:
        for _ in range(rng.randint(1, 3)):
            t.twists.add(rng.choice(accepted))
    if rng.random() < 0.06:
        t.twists.add(rng.choice(FAULT_TWISTS))


# ---------------------------------------------------------------------------
# Running and comparing

DATE_RE = re.compile(r'^!\t[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\d \d\d:\d\d:\d\d \d{4}$', re.M)
SECONDS_RE = re.compile(r'^!\t[-+0-9.e]+ s$', re.M)
TIME_RE = re.compile(r'^The time was: [^\n]* s$', re.M)


def mask(text):
    text = DATE_RE.sub('!\t<date>', text)
    text = SECONDS_RE.sub('!\t<seconds> s', text)
    return TIME_RE.sub('The time was: <seconds> s', text)


def write_files(directory, files):
    for name, text in files.items():
        path = os.path.join(directory, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'wb') as f:
            f.write(text.encode('latin-1'))


def collect(directory, inputs):
    result = {}
    for root, _, names in os.walk(directory):
        for n in names:
            path = os.path.join(root, n)
            rel = os.path.relpath(path, directory)
            if rel in inputs:
                continue
            with open(path, 'rb') as f:
                result[rel] = mask(f.read().decode('latin-1'))
    return result


# The environment of the real program's runs (LEM_THREADS set by --threads).
REAL_ENV = dict(os.environ)


def run_real(lem, directory, argv):
    try:
        p = subprocess.run(argv, executable=lem, cwd=directory, env=REAL_ENV,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
    except subprocess.TimeoutExpired:
        return 'timeout after 120 s', '', ''
    return p.returncode, p.stdout.decode('latin-1'), p.stderr.decode('latin-1')


def run_model(directory, argv):
    out = []
    old = os.getcwd()
    os.chdir(directory)
    try:
        status = lem_reference.run(argv, out)
    finally:
        os.chdir(old)
    return status, ''.join(out), ''


def run_both(lem, case):
    files = case.files()
    base = tempfile.mkdtemp(prefix='lemdiff')
    try:
        results = []
        for which in ('real', 'model'):
            d = os.path.join(base, which)
            os.makedirs(d)
            write_files(d, files)
            if which == 'real':
                status, out, err = run_real(lem, d, case.argv())
            else:
                status, out, err = run_model(d, case.argv())
            results.append({'status': str(status), 'stdout': mask(out), 'stderr': err,
                            'files': collect(d, set(files))})
        return results
    finally:
        shutil.rmtree(base, ignore_errors=True)


def differences(real, model):
    """The list of (what, real text, model text) that differ."""
    out = []
    for key in ('status', 'stdout', 'stderr'):
        if real[key] != model[key]:
            out.append((key, real[key], model[key]))
    for name in sorted(set(real['files']) | set(model['files'])):
        a = real['files'].get(name)
        b = model['files'].get(name)
        if a != b:
            out.append((name, a if a is not None else '<no file>\n', b if b is not None else '<no file>\n'))
    return out


def mismatch(lem, case):
    real, model = run_both(lem, case)
    return differences(real, model)


# ---------------------------------------------------------------------------
# Shrinking

def shrink_steps(case):
    """Smaller variants of a case, the most promising first."""
    # fewer passes
    if len(case.tables) > 1:
        c = case.copy()
        c.tables.pop()
        c.table_names.pop()
        c.passes_text = str(len(c.tables))
        yield c
    if case.vpm is not None:
        c = case.copy()
        c.vpm = None
        yield c
    if case.cfg_comments or case.key_sep != ':' or case.vpm_first:
        c = case.copy()
        c.cfg_comments = False
        c.key_sep = ':'
        c.vpm_first = False
        yield c
    for k in range(len(case.mutations)):
        c = case.copy()
        del c.mutations[k]
        yield c
        for j in range(len(case.mutations[k][1])):
            c = case.copy()
            del c.mutations[k][1][j]
            yield c
    for tw in sorted(case.twists):
        c = case.copy()
        c.twists.discard(tw)
        yield c
    for ti, t in enumerate(case.tables):
        if t is None:
            continue
        for tw in sorted(t.twists):
            c = case.copy()
            c.tables[ti].twists.discard(tw)
            yield c
        # halves of the rows, then single rows
        n = len(t.rows)
        chunk = n // 2
        while chunk >= 1:
            for start in range(0, n, chunk):
                c = case.copy()
                del c.tables[ti].rows[start:start + chunk]
                yield c
            chunk //= 2
        # attributes, one at a time
        for k in range(len(t.attrs)):
            c = case.copy()
            tt = c.tables[ti]
            removed = tt.attrs.pop(k)
            for r in tt.rows:
                if k < len(r.tokens):
                    del r.tokens[k]
            tt.decision_at = [at - 1 if at > k else at for at in tt.decision_at]
            if removed.name == case.decision:
                continue
            yield c
        for k in range(len(t.decisions)):
            c = case.copy()
            del c.tables[ti].decisions[k]
            del c.tables[ti].decision_at[k]
            yield c
        # decorations
        if t.lead_comment or t.attr_comments:
            c = case.copy()
            c.tables[ti].lead_comment = False
            c.tables[ti].attr_comments = False
            yield c
        for ri, r in enumerate(t.rows):
            if r.comment or r.split or r.blank_before or r.indent or r.sep != ' ':
                c = case.copy()
                c.tables[ti].rows[ri] = Row(r.tokens)
                yield c
        # simpler values: the first value of a list, the same text as another row
        for ri, r in enumerate(t.rows):
            for k, tok in enumerate(r.tokens):
                if tok in ('?',) and k < len(t.attrs):
                    c = case.copy()
                    c.tables[ti].rows[ri].tokens[k] = t.attrs[k].pool[0]
                    yield c


def shrink(lem, case, budget=400):
    tries = 0
    progress = True
    while progress and tries < budget:
        progress = False
        for smaller in shrink_steps(case):
            tries += 1
            if tries >= budget:
                break
            if mismatch(lem, smaller):
                case = smaller
                progress = True
                break
    return case


def report(lem, case, seed, index):
    real, model = run_both(lem, case)
    diffs = differences(real, model)
    print('=' * 72)
    print('MISMATCH (seed %d, case %d); smallest case found:' % (seed, index))
    print(case.describe(), end='')
    for what, a, b in diffs:
        print('----- %s: real program (---) against model (+++) -----' % what)
        sys.stdout.writelines(difflib.unified_diff(a.splitlines(True), b.splitlines(True),
                                                   'real', 'model', n=2))
    print('----- real program stdout -----')
    print(real['stdout'], end='')
    print('----- model stdout -----')
    print(model['stdout'], end='')
    sys.stdout.flush()


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('--lem', required=True, help='the built lem program')
    ap.add_argument('--count', type=int, default=300, help='number of generated cases (300)')
    ap.add_argument('--seed', type=int, default=1, help='random seed (1)')
    ap.add_argument('--keep-going', action='store_true', help='report every mismatch, not only the first')
    ap.add_argument('--no-shrink', action='store_true', help='report mismatches as generated')
    ap.add_argument('--threads', type=int, help='LEM_THREADS for the real program (its own default when absent)')
    ap.add_argument('--numeric', choices=['values', 'intervals'],
                    help='write the key "numeric" into the configurations (see above)')
    args = ap.parse_args()
    if args.threads is not None:
        REAL_ENV['LEM_THREADS'] = str(args.threads)
    lem = os.path.abspath(args.lem)
    rng = random.Random(args.seed)
    failures = 0
    for i in range(args.count):
        case = make_case(rng, args.numeric, random.Random('%d/%d' % (args.seed, i)))
        if mismatch(lem, case):
            failures += 1
            if not args.no_shrink:
                case = shrink(lem, case)
            report(lem, case, args.seed, i)
            if not args.keep_going:
                break
    print('%d case(s) run with seed %d, %d mismatch(es)' % (i + 1 if args.count else 0, args.seed, failures))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
