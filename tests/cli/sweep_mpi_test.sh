#!/usr/bin/env bash
# kestravin-sweep under MPI: the same experiment made by threads, by three MPI processes and by
# two shards of two processes merged gives the same files, byte for byte; the plots are
# well-formed XML; a job stopped by SIGTERM or by the death of process 0 resumes, under MPI,
# into the files of the sweep never stopped; and a process that dies ends the whole job with a
# message naming it, instead of leaving the others waiting.
#   sweep_mpi_test.sh MPIRUN SWEEP CONSTS WORKDIR
set -euo pipefail
mpirun=$1 sweep=$2 consts=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
args=(--consts "$consts" --vary mutation=0,10,30 --vary maxGen=150 --runs 5 --seed 99 --per-year)

"$sweep" "${args[@]}" --jobs 1 --out "$work/one" > /dev/null
"$sweep" "${args[@]}" --jobs 2 --out "$work/two" > /dev/null
"$mpirun" --oversubscribe -np 3 "$sweep" "${args[@]}" --jobs 1 --out "$work/mpi" > "$work/mpi.out"
diff -r "$work/one" "$work/two"
diff -r "$work/one" "$work/mpi"
grep -q '^Seed: 99$' "$work/mpi.out"
[ "$(grep -c '^ *[0-9]' "$work/mpi.out")" -eq 3 ] || { cat "$work/mpi.out"; exit 1; }
echo "threads and three MPI processes: identical outputs ($(ls "$work/mpi" | tr '\n' ' '))"
# The diversity travels between the processes too.
"$sweep" "${args[@]}" --diversity --jobs 2 --out "$work/two-diversity" > /dev/null
"$mpirun" --oversubscribe -np 3 "$sweep" "${args[@]}" --diversity --jobs 1 \
  --out "$work/mpi-diversity" > /dev/null
diff -r "$work/two-diversity" "$work/mpi-diversity"
head -1 "$work/mpi-diversity/runs.csv" | grep -q ',distinct,diversity$'
echo "with --diversity too"
# Shards made by MPI jobs of two processes (a Slurm job array of MPI jobs) merge into the same.
for k in 0 1; do
  "$mpirun" --oversubscribe -np 2 "$sweep" "${args[@]}" --jobs 1 --shard "$k/2" \
    --out "$work/shard-$k" > /dev/null
done
"$sweep" --merge "$work/shard-1" "$work/shard-0" --out "$work/merged" > /dev/null
diff -r "$work/one" "$work/merged"
echo "two shards of two MPI processes each, merged: identical outputs"
if command -v xmllint > /dev/null; then
  xmllint --noout "$work/mpi/years-to-perfect.svg" "$work/mpi/fitness.svg"
fi

# Stopped (mpirun's SIGTERM; process 0 killed outright) once some rows are on disk, then
# resumed: the files of the same sweep made at once.
long=(--consts "$consts" --vary mutation=0,10 --vary maxGen=2500 --runs 20 --seed 7 --per-year)
"$sweep" "${long[@]}" --jobs 2 --out "$work/long" > /dev/null
rows() { [ -f "$1/runs.csv" ] && wc -l < "$1/runs.csv" || echo 0; }
for how in TERM KILL0; do
  out="$work/stopped-$how"
  "$mpirun" --oversubscribe -np 3 "$sweep" "${long[@]}" --jobs 1 --out "$out" > /dev/null 2>&1 &
  job=$!
  until [ "$(rows "$out")" -ge 6 ]; do
    kill -0 "$job" 2> /dev/null || { echo "the MPI sweep ended before it was stopped"; exit 1; }
    sleep 0.05
  done
  if [ "$how" = TERM ]; then
    kill -TERM "$job"
  else
    for pid in $(pgrep -P "$job"); do
      if tr '\0' '\n' < "/proc/$pid/environ" | grep -qx 'OMPI_COMM_WORLD_RANK=0'; then
        kill -KILL "$pid"
      fi
    done
  fi
  wait "$job" || true
  stopped=$(($(rows "$out") - 1))
  # A summary that reads as complete only beside every row (the job may have just ended).
  if [ -f "$out/summary.csv" ] && grep -q ',complete$' "$out/summary.csv" &&
    [ "$(rows "$out")" -ne "$(rows "$work/long")" ]; then
    echo "a stopped sweep ($how) left a summary that reads as complete beside missing rows"
    exit 1
  fi
  "$mpirun" --oversubscribe -np 3 "$sweep" --resume --jobs 1 --out "$out" > /dev/null
  diff -r "$work/long" "$out"
  echo "stopped by $how with $stopped rows written, resumed: identical outputs"
done

# A process killed in the middle of a long experiment ends the job.
"$mpirun" --oversubscribe -np 3 "$sweep" --consts "$consts" --vary mutation=0 --runs 3000 \
  --jobs 1 --seed 1 --out "$work/killed" > /dev/null 2> "$work/killed.err" &
job=$!
ranks=()
for _ in $(seq 100); do
  mapfile -t ranks < <(pgrep -P "$job" || true)
  [ "${#ranks[@]}" -ge 3 ] && break
  sleep 0.1
done
[ "${#ranks[@]}" -ge 3 ] || { echo "the job's processes did not start"; kill "$job"; exit 1; }
sleep 1
kill -9 "${ranks[1]}"
status=0
for _ in $(seq 600); do
  kill -0 "$job" 2> /dev/null || break
  sleep 0.1
done
if kill -0 "$job" 2> /dev/null; then
  echo "the job still runs a minute after one of its processes died"
  kill -- "$job"
  exit 1
fi
wait "$job" || status=$?
[ "$status" -ne 0 ] || { echo "the job ended with status 0 after one of its processes died"; exit 1; }
grep -qi 'rank' "$work/killed.err" || { cat "$work/killed.err"; exit 1; }
echo "a killed process ended the job (status $status): $(grep -i -m1 'rank' "$work/killed.err")"
