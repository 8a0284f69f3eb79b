#!/usr/bin/env python3
"""Lists the functions longer than a limit (default 100 lines) in the C++
files of the given folders (default: analysis and tools), longest first, and
exits 1 when there is one. A function is counted from the first line of its
signature to its closing brace, whether it stands at namespace level or in a
class; the lambdas inside a function are part of it.

    scripts/function_lengths.py [--limit N] [FOLDER ...]
"""
import argparse
import os
import re
import subprocess
import sys

CONTROL = re.compile(r'\b(if|for|while|switch|catch|do|else|try|return)\b\s*\(?$|^(if|for|while|switch|catch)\b')
SCOPE = re.compile(r'^(?:template\s*<.*>\s*)?(namespace|class|struct|union|enum)\b')


def strip(text):
    """The text with comments, string and character literals blanked; lines kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i))
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        elif text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == '_')):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            end = text.find(')' + m.group(1) + '"', i) if m else -1
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        elif c in '"\'':
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            out.append(' ' * (min(j + 1, n) - i))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def blankdirectives(code):
    """Preprocessor lines (with their continuations) blanked."""
    lines = code.split('\n')
    cont = False
    for k, line in enumerate(lines):
        if cont or line.lstrip().startswith('#'):
            cont = line.rstrip().endswith('\\')
            lines[k] = ' ' * len(line)
    return '\n'.join(lines)


def functions(text):
    """(first line, last line, name) of each function body of the file."""
    code = blankdirectives(strip(text))
    found = []
    stack = []  # kinds: 'scope' (namespace, class) or 'function' or 'block'
    header_start = 0  # offset where the text before the next brace begins
    for i, c in enumerate(code):
        if c in ';':
            header_start = i + 1
        elif c == '{':
            header = code[header_start:i]
            words = ' '.join(header.split())
            inside_function = any(k in ('function', 'block') for k, _, _ in stack)
            if inside_function:
                kind = 'block'
            elif SCOPE.match(re.sub(r'^\s*(typedef|export)\s+', '', words)) or words.startswith('extern "') \
                    or words == '' or words.endswith('='):
                kind = 'scope' if SCOPE.match(words) or words == '' or words.startswith('extern') else 'block'
            elif ')' in words and not CONTROL.search(words.split('(')[0].strip()):
                kind = 'function'
            else:
                kind = 'block'
            first = code.count('\n', 0, header_start + len(header) - len(header.lstrip())) + 1
            name = ''
            if kind == 'function':
                m = re.search(r'([~\w:]+(?:operator\s*\S+)?)\s*\(', words)
                name = m.group(1) if m else words[:40]
            stack.append((kind, first, name))
            header_start = i + 1
        elif c == '}':
            if stack:
                kind, first, name = stack.pop()
                if kind == 'function':
                    found.append((first, code.count('\n', 0, i) + 1, name))
            header_start = i + 1
    return found


def main():
    p = argparse.ArgumentParser()
    p.add_argument('--limit', type=int, default=100)
    p.add_argument('folders', nargs='*', default=['analysis', 'tools'])
    a = p.parse_args()
    root = subprocess.run(['git', 'rev-parse', '--show-toplevel'], capture_output=True, text=True).stdout.strip()
    os.chdir(root or '.')
    files = subprocess.run(['git', 'ls-files', '--'] + [f + '/*.cpp' for f in a.folders] + [f + '/*.h' for f in a.folders],
                           capture_output=True, text=True).stdout.split()
    long = []
    for f in files:
        with open(f, encoding='utf-8', errors='replace') as h:
            for first, last, name in functions(h.read()):
                if last - first + 1 > a.limit:
                    long.append((last - first + 1, f, first, name))
    for n, f, line, name in sorted(long, reverse=True):
        print('%s:%d: %s is %d lines' % (f, line, name, n))
    print('%d functions over %d lines in %s' % (len(long), a.limit, ', '.join(a.folders)))
    return 1 if long else 0


if __name__ == '__main__':
    sys.exit(main())
