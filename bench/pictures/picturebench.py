#!/usr/bin/env python3
"""The pictures of the generated plans, written by virlo-export and by Graphviz (neato -n2) from
the same boxes and lines, one after the other in one run, printed as one markdown table: time,
peak memory, file size, and for PNG the picture's pixels and the time per pixel. Text and HTML
are timed too (Virlo alone), and the 32k board at zoom 2 with --crop board as a PNG.

Every run is held to a time and an address-space limit (--timeout and --memory for Graphviz,
--virlo-timeout and --virlo-memory for virlo-export), so a Graphviz PNG that would take many
minutes and gigabytes shows as capped instead of stopping the bench. Each row is printed as soon
as it is measured, so a bench cut short keeps what it measured.

    scripts/bench pictures [--plans 1000,8000] [--timeout 300] [--memory 8000] ...
"""

import argparse
import glob
import os
import re
import statistics
import struct
import subprocess
import sys
import tempfile

PICTURES = ("png", "svg", "pdf")
TEXTS = ("txt", "html")
LABELS = {"png": "PNG", "svg": "SVG", "pdf": "PDF", "txt": "text", "html": "HTML"}


def parse_arguments():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--build", default="build-bench", help="Release build with virlo-export, "
                   "plan_bench and plan_dot (default build-bench)")
    p.add_argument("--plans", default="1000,8000,32000,200000",
                   help="methods of the generated plans, comma-separated")
    p.add_argument("--timeout", type=float, default=300,
                   help="seconds a Graphviz run may take")
    p.add_argument("--memory", type=int, default=8000,
                   help="megabytes of address space a Graphviz run may take")
    p.add_argument("--virlo-timeout", type=float, default=1800,
                   help="seconds a virlo-export run may take")
    p.add_argument("--virlo-memory", type=int, default=8000,
                   help="megabytes of address space a virlo-export run may take")
    p.add_argument("--runs", type=int, default=3, help="runs of a short one, of which the "
                   "median counts")
    p.add_argument("--short", type=float, default=10,
                   help="seconds under which a run is short and repeated")
    p.add_argument("--formats", default=",".join(PICTURES + TEXTS),
                   help="the outputs timed, comma-separated (default all: %(default)s)")
    p.add_argument("--no-graphviz", action="store_true", help="Virlo's rows alone")
    p.add_argument("--no-board", action="store_true",
                   help="leave out the 32k board at zoom 2 with --crop board")
    p.add_argument("--work", default=os.path.join(tempfile.gettempdir(), "virlo-picture-bench"),
                   help="folder of the graphs and the pictures written")
    p.add_argument("--keep", action="store_true", help="keep the pictures written")
    return p.parse_args()


class Run:
    """One program's run: seconds, peak resident memory in MB, and how it ended."""

    def __init__(self, seconds, megabytes, failure=None, scaled=None):
        self.seconds = seconds
        self.megabytes = megabytes
        self.failure = failure  # None, or what stopped it ("> 300 s", "failed: ...")
        # Graphviz draws a bitmap beyond cairo's 32,767 pixels a side smaller, by this factor.
        self.scaled = scaled


class Caps:
    def __init__(self, seconds, megabytes):
        self.seconds = seconds
        self.megabytes = megabytes


def timed(command, caps, log):
    """Runs command under /usr/bin/time, timeout and prlimit; its output goes to log."""
    measure = log + ".time"
    capped = ["/usr/bin/time", "-f", "%e %M", "-o", measure,
              "timeout", "--kill-after=5", str(caps.seconds),
              "prlimit", f"--as={caps.megabytes * 1024 * 1024}", "--"] + command
    with open(log, "wb") as out:
        status = subprocess.run(capped, stdout=out, stderr=subprocess.STDOUT,
                                env=dict(os.environ, QT_QPA_PLATFORM="offscreen")).returncode
    seconds, kilobytes = 0.0, 0
    with open(measure) as f:
        for line in f:
            fields = line.split()
            if len(fields) == 2 and re.fullmatch(r"[\d.]+", fields[0]):
                seconds, kilobytes = float(fields[0]), int(fields[1])
    with open(log, errors="replace") as f:
        said = [l.strip() for l in f if l.strip()]
    scaling = [re.search(r"Scaling by ([\d.]+)", l) for l in said]
    scaled = next((float(m.group(1)) for m in scaling if m), None)
    failure = None
    if status in (124, 137):
        failure = f"> {caps.seconds:g} s"
    elif status != 0:
        said = [l for l in said if not l.startswith("Warning")]
        memory = any(re.search(r"memory|alloc|minne", l, re.I) for l in said)
        failure = (f"> {caps.megabytes / 1000:g} GB" if memory or status in (134, 139)
                   else "failed: " + (said[-1][:60] if said else f"exit {status}"))
    return Run(seconds, kilobytes / 1024, failure, scaled)


def temporaries_beside(output):
    """The files virlo-export writes a picture into before it puts it in place (.virlo-…)."""
    return glob.glob(os.path.join(os.path.dirname(output) or ".", ".virlo-*"))


def measured(command, output, args, log):
    """The run of command that writes output: once, or the median of args.runs when short."""
    caps = (Caps(args.virlo_timeout, args.virlo_memory) if command[0] == exporter(args)
            else Caps(args.timeout, args.memory))
    runs = []
    while True:
        if os.path.exists(output):
            os.remove(output)
        run = timed(command, caps, log)
        if run.failure is None and not os.path.exists(output):
            run.failure = "failed: no file written"
        left = temporaries_beside(output)
        for path in left:
            os.remove(path)
        # A run stopped at a cap cannot tidy up; one that ends by itself must leave nothing.
        if left and not (run.failure or "").startswith("> "):
            run.failure = "failed: left a temporary file"
        runs.append(run)
        if run.failure or run.seconds >= args.short or len(runs) >= args.runs:
            break
    if len(runs) == 1 or any(r.failure for r in runs):
        return runs[-1]
    return Run(statistics.median(r.seconds for r in runs),
               statistics.median(r.megabytes for r in runs), scaled=runs[-1].scaled)


def png_pixels(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


class Result:
    def __init__(self, run, path, format):
        self.run = run
        self.size = os.path.getsize(path) if run.failure is None else None
        self.pixels = png_pixels(path) if run.failure is None and format == "png" else None

    def ns_per_pixel(self):
        if not self.pixels:
            return None
        return self.run.seconds * 1e9 / (self.pixels[0] * self.pixels[1])


def file_size(size):
    return f"{size / 1048576:,.1f} MB" if size >= 1048576 else f"{size / 1024:,.0f} KB"


def seconds(value):
    return f"{value:.2f} s" if value < 10 else f"{value:.0f} s"


def cells(result, format):
    """Time, memory, file, and (PNG) pixels and ns per pixel of a result, or what stopped it."""
    if result is None:
        return [""] * 5
    run = result.run
    if run.failure:
        return [f"**{run.failure}**", f"{run.megabytes:,.0f} MB (at {seconds(run.seconds)})", "",
                "", ""]
    row = [seconds(run.seconds), f"{run.megabytes:,.0f} MB", file_size(result.size)]
    if format != "png":
        return row + ["", ""]
    w, h = result.pixels or (0, 0)
    ns = result.ns_per_pixel()
    scaled = f" (shrunk ×{run.scaled:.3g} to fit)" if run.scaled else ""
    return row + [f"{w:,} × {h:,}{scaled}", f"{ns:.2f}" if ns is not None else ""]


def ratios(virlo, graphviz, format):
    """Virlo's time (per pixel for PNG) and file size as fractions of Graphviz's."""
    if not virlo or not graphviz or virlo.run.failure:
        return ""
    if graphviz.run.failure:
        # Given up on at the time cap: Virlo's time is at most this fraction of Graphviz's.
        timed_out = graphviz.run.failure.endswith(" s") and format != "png"
        return f"time < {virlo.run.seconds / graphviz.run.seconds:.2f}" if timed_out else ""
    if format == "png":
        v, g = virlo.ns_per_pixel(), graphviz.ns_per_pixel()
        time = f"time/px {v / g:.3f}" if v and g else ""
    else:
        time = f"time {virlo.run.seconds / graphviz.run.seconds:.2f}"
    return f"{time}, file {virlo.size / graphviz.size:.2f}"


def plan_name(methods):
    return f"{methods // 1000}k" if methods % 1000 == 0 else str(methods)


def ensure_plan(methods, args):
    plan = os.path.join(tempfile.gettempdir(), f"virlo-plan-{methods}.vlp")
    if not os.path.exists(plan):
        subprocess.run([os.path.join(args.build, "bench", "plan_bench"), "--write", str(methods),
                        plan], check=True, stderr=subprocess.DEVNULL,
                       env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    return plan


def write_graph(plan, graph, args):
    """The plan's board as a Graphviz graph of the frame of the exporter's picture."""
    done = subprocess.run([os.path.join(args.build, "bench", "plan_dot"), "--settings-of",
                           exporter(args), plan, graph], capture_output=True, text=True,
                          env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    if done.returncode != 0:
        sys.exit(f"plan_dot failed on {plan}:\n{done.stderr}")


def exporter(args):
    return os.path.join(args.build, "src", "virlo-export")


def progress(text):
    print(text, file=sys.stderr, flush=True)


def written(command, output, format, args, log):
    """The result of the command that writes output, which is then removed unless kept: the
    biggest pictures take gigabytes."""
    result = Result(measured(command, output, args, log), output, format)
    if not args.keep and os.path.exists(output):
        os.remove(output)
    return result


def bench_plan(methods, args):
    plan = ensure_plan(methods, args)
    name = plan_name(methods)
    base = os.path.join(args.work, name)
    graph = base + ".dot"
    if not args.no_graphviz:
        progress(f"{name}: the graph for Graphviz")
        write_graph(plan, graph, args)
    for format in [f for f in PICTURES + TEXTS if f in args.formats.split(",")]:
        progress(f"{name}: {LABELS[format]} by virlo-export")
        out = f"{base}-virlo.{format}"
        virlo = written([exporter(args), "-o", out, plan], out, format, args, base + ".log")
        graphviz = None
        if format in PICTURES and not args.no_graphviz:
            progress(f"{name}: {LABELS[format]} by Graphviz")
            out = f"{base}-graphviz.{format}"
            graphviz = written(["neato", "-n2", f"-T{format}", "-o", out, graph], out, format,
                               args, base + ".log")
        print_row(f"{LABELS[format]}, {name} plan", format, virlo, graphviz)
        if graphviz and graphviz.run.scaled and not graphviz.run.failure:
            same_size_png(plan, name, base, graphviz, args)


def same_size_png(plan, name, base, graphviz, args):
    """Virlo's PNG scaled to the size Graphviz shrank its own to: the same picture in the same
    pixels, so the time per pixel compares like with like."""
    scale = f"{graphviz.run.scaled:g}"
    progress(f"{name}: PNG by virlo-export at Graphviz's size")
    out = f"{base}-virlo-scaled.png"
    virlo = written([exporter(args), "--scale", scale, "-o", out, plan], out, "png", args,
                    base + ".log")
    print_row(f"PNG, {name} plan, Virlo at Graphviz's size (`--scale {scale}`)", "png", virlo,
              graphviz)


def bench_board(args):
    """The whole 32k board at zoom 2 as a PNG: the biggest picture the targets name."""
    plan = ensure_plan(32000, args)
    progress("32k: the whole board as PNG by virlo-export")
    out = os.path.join(args.work, "32k-board-virlo.png")
    virlo = written([exporter(args), "--crop", "board", "--zoom", "2", "-o", out, plan], out,
                    "png", args, os.path.join(args.work, "32k-board.log"))
    print_row("PNG, 32k board at zoom 2, `--crop board`", "png", virlo)


def print_header(args):
    print(f"Caps on every run: Graphviz {args.timeout:g} s and {args.memory:,} MB of address "
          f"space, virlo-export {args.virlo_timeout:g} s and {args.virlo_memory:,} MB; a run "
          f"under {args.short:g} s is the median of {args.runs}.")
    print()
    print("| picture | Virlo time | peak | file | pixels | ns/px "
          "| Graphviz time | peak | file | pixels | ns/px | Virlo / Graphviz |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|", flush=True)


def print_row(label, format, virlo, graphviz=None):
    line = [label] + cells(virlo, format) + cells(graphviz, format) + [
        ratios(virlo, graphviz, format)]
    print("| " + " | ".join(line) + " |", flush=True)


def main():
    args = parse_arguments()
    os.makedirs(args.work, exist_ok=True)
    print_header(args)
    for methods in [int(p) for p in args.plans.split(",") if p]:
        bench_plan(methods, args)
        if methods == 32000 and not args.no_board and "png" in args.formats.split(","):
            bench_board(args)


if __name__ == "__main__":
    main()
