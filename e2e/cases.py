# SPDX-FileCopyrightText: 2004 Perrow
# SPDX-License-Identifier: LicenseRef-freeware

"""The cases of an end-to-end module. A test_ method is one case; one
decorated with rows(table) is a table, one case for each row, named
<method>__<row> and called with the row's values (a tuple: in order; a
dict: by name):

    @rows({"option_main_still": (with_option, main_window, check_still),
           "default_main_moves": (start_plainly, main_window, check_moves)})
    def test_motion(self, setting, window, expected): ...

The table is a dict written out in the decorator or a module-level name
bound to one, so that its row names can be read without running the
module: `python3 cases.py MODULE.py` lists each case as CLASS METHOD [ROW],
a line each, for CMake to make a CTest test of each."""

import ast
import re
import sys

ROW_NAME = re.compile(r"[a-z0-9][a-z0-9_-]*\Z")
SEPARATOR = "__"


class rows:
    """Makes the decorated method a table, one case a row."""

    def __init__(self, table):
        for name in table:
            if not ROW_NAME.match(name):
                raise ValueError("row name {!r} is not lower case, digits, _ and -".format(name))
        self.table = table
        self.function = None

    def __call__(self, function):
        self.function = function
        return self

    def __set_name__(self, owner, name):
        for row, values in self.table.items():
            setattr(owner, name + SEPARATOR + row, self.case(row, values))
        delattr(owner, name)

    def case(self, row, values):
        function = self.function
        if isinstance(values, dict):
            def case(test):
                return function(test, **values)
        else:
            def case(test):
                return function(test, *values)
        case.__name__ = function.__name__ + SEPARATOR + row
        case.__qualname__ = function.__qualname__ + SEPARATOR + row
        case.__doc__ = function.__doc__
        return case


def row_names(table, bound, where):
    """The row names of a table given as a dict or a name bound to one."""
    if isinstance(table, ast.Name) and table.id in bound:
        table = bound[table.id]
    if not isinstance(table, ast.Dict) or not all(
            isinstance(key, ast.Constant) and isinstance(key.value, str) for key in table.keys):
        raise SystemExit("{}: a table of rows is a dict with the row names written out".format(
            where))
    names = [key.value for key in table.keys]
    for name in names:
        if not ROW_NAME.match(name):
            raise SystemExit("{}: row name {!r} is not lower case, digits, _ and -".format(
                where, name))
    if len(set(names)) != len(names):
        raise SystemExit("{}: a row name is written twice".format(where))
    return names


def table_of(function):
    for decorator in function.decorator_list:
        if isinstance(decorator, ast.Call):
            called = decorator.func
            name = called.id if isinstance(called, ast.Name) else getattr(called, "attr", None)
            if name == "rows" and len(decorator.args) == 1:
                return decorator.args[0]
    return None


def listed(path):
    """Each case of the module: (class, method, row), row None for a plain
    case."""
    with open(path) as source:
        tree = ast.parse(source.read(), path)
    bound = {target.id: node.value for node in tree.body if isinstance(node, ast.Assign)
             for target in node.targets if isinstance(target, ast.Name)}
    for node in tree.body:
        if not isinstance(node, ast.ClassDef):
            continue
        for function in node.body:
            if not isinstance(function, ast.FunctionDef) or not function.name.startswith("test_"):
                continue
            table = table_of(function)
            if table is None:
                yield node.name, function.name, None
                continue
            where = "{}:{}".format(path, function.lineno)
            for row in row_names(table, bound, where):
                yield node.name, function.name, row


if __name__ == "__main__":
    for class_name, method, row in listed(sys.argv[1]):
        print(" ".join(part for part in (class_name, method, row) if part))
