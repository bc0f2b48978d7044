// Bench-only peer: delaunator on a point file of little-endian doubles x0 y0 x1 y1 ...; prints
// the median wall and CPU time (all of Node's threads) of the triangulation alone and the process's peak resident memory.
import { readFileSync } from 'node:fs';
import Delaunator from 'delaunator';

const [file, repeatsArg] = process.argv.slice(2);
const bytes = readFileSync(file);
const coords = new Float64Array(bytes.byteLength / 8);
new Uint8Array(coords.buffer).set(bytes);
const repeats = Math.max(1, Number(repeatsArg) || 1);
const times = [];
const cpu = [];
let triangles = 0;
for (let r = 0; r < repeats; ++r) {
  const t0 = process.hrtime.bigint();
  const c0 = process.cpuUsage();
  const d = new Delaunator(coords);
  const t1 = process.hrtime.bigint();
  const c1 = process.cpuUsage(c0);
  cpu.push((c1.user + c1.system) / 1e6);
  triangles = d.triangles.length / 3;
  times.push(Number(t1 - t0) / 1e9);
}
times.sort((a, b) => a - b);
cpu.sort((a, b) => a - b);
const peakMiB = process.resourceUsage().maxRSS / 1024;
console.log(`delaunator points=${coords.length / 2} triangles=${triangles} ` +
            `median_s=${times[times.length >> 1].toFixed(4)} cpu_s=${cpu[cpu.length >> 1].toFixed(4)} peak_mib=${peakMiB.toFixed(1)}`);
